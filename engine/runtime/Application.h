#pragma once
// The game's application delegate: the director calls it at launch and when the app goes
// to the background or comes back. Main thread only.
namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    // Builds the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Makes this the director's delegate, launches it and runs the frame loop until the
    // director ends. Returns the process exit code (1 when launching failed).
    int run();
};

} // namespace engine
