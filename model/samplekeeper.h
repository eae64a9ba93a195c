#pragma once

namespace model {

// Keeps the recording safe as it is made (the recovery file). The recording
// tells it of each sample right after the store appended it, before any panel
// is told: a sample is kept before it is shown. Never waits for a disk.
class SampleKeeper
{
public:
    virtual void sampleAppended() = 0;

protected:
    ~SampleKeeper() = default;
};

} // namespace model
