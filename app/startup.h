#pragma once

namespace meterlink {
class MeterLink;
class PortLookup;
struct PortLookupResult;
} // namespace meterlink

class MessageSink;

// The last step of start-up: find the meter's port, open it, start
// synchronising and keep watching the port (the lookup must outlive the link).
// Reports a failure through the messages and returns false; the caller then
// ends the program.
bool startLink(const meterlink::PortLookup& lookup, meterlink::MeterLink& link,
               MessageSink& messages);
