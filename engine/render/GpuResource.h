#pragma once
// Book-keeping of every object that owns GL names (textures, programs, render
// targets), so a lost context can be answered by re-creating them all. Main thread only.
#include <functional>

namespace engine {

class GpuResource {
  public:
    GpuResource();
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    virtual ~GpuResource();

    // Deletes the GL names while the context is still current; the object re-creates them on next use.
    virtual void releaseGL() = 0;
    // The context is gone: the names are dead and must not be deleted, only forgotten.
    virtual void forgetGL() = 0;

    // Re-creates the GL objects now (after forgetGL in a new context).
    virtual void restoreGL() = 0;
    // Runs after every resource was restored (repaint hooks that draw with other resources).
    virtual void restored() {}

    static void releaseAll();
    static void forgetAll();
    // The visit must not create or destroy resources.
    static void forEach(const std::function<void(GpuResource&)>& visit);
};

} // namespace engine
