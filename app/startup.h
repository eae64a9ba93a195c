#pragma once

namespace meterlink {
class Acquisition;
class PortLookup;
struct PortLookupResult;
} // namespace meterlink

class MessageSink;

// The last step of start-up: find the meter's port, open it and start
// synchronising. Reports a failure through the messages and returns false;
// the caller then ends the program. On success, found tells the port opened.
bool startLink(const meterlink::PortLookup& lookup, meterlink::Acquisition& acquisition,
               MessageSink& messages, meterlink::PortLookupResult* found = nullptr);
