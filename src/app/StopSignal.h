#pragma once

namespace hoyo {

// SIGINT and SIGTERM as a request to stop. The handler only notes the signal; the frame
// loops end after their current frame, so the run ends the normal way and the settings are
// flushed. Installed first thing in main(), so no moment of the start is left to the
// default action, which would end the process without a flush.
class StopSignal {
public:
    // Installs the handler and unblocks both signals: a signal that came while they were
    // blocked (by whoever started us) is taken at once, as a stop request.
    static void install();
    static bool requested();
};

}  // namespace hoyo
