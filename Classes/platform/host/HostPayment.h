#pragma once
// The host's call back for a completed payment, from any thread.

struct HostPayment {
    // Logs the kind and queues the point conversion for the start of the next frame on the
    // main thread.
    static void succeeded(int kind);
};
