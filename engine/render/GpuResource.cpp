/*
 * Keeps a list of the live GpuResource objects, which constructors join and destructors leave, so
 * that releaseAll and forgetAll can reach them through forEach.
 */
#include "engine/render/GpuResource.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<GpuResource*>& live() {
    // Never destroyed: cached textures die during static destruction and still unregister here.
    static auto* resources = new std::vector<GpuResource*>();
    return *resources;
}
} // namespace

GpuResource::GpuResource() {
    live().push_back(this);
}

GpuResource::~GpuResource() {
    auto& all = live();
    all.erase(std::find(all.begin(), all.end(), this));
}

// Walks the live vector itself, so a push_back or erase during a visit would invalidate the loop's
// iterators.
void GpuResource::forEach(const std::function<void(GpuResource&)>& visit) {
    for (GpuResource* resource : live())
        visit(*resource);
}

void GpuResource::releaseAll() {
    forEach([](GpuResource& r) { r.releaseGL(); });
}

void GpuResource::forgetAll() {
    forEach([](GpuResource& r) { r.forgetGL(); });
}

} // namespace engine
