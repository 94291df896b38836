/*
 * Tracks the current device and numbers devices as they are made.
 */
#include "platform/render/RenderDevice.h"

namespace engine {
namespace {
RenderDevice* gCurrent = nullptr;
// Starts at 1, leaving 0 to mean no device.
uint64_t gNextSerial = 1;
}  // namespace

RenderDevice::RenderDevice() : serial_(gNextSerial++) { gCurrent = this; }

RenderDevice::~RenderDevice() {
    // Destroying an older device leaves the current one in place.
    if (gCurrent == this) gCurrent = nullptr;
}

RenderDevice* RenderDevice::current() { return gCurrent; }
void RenderDevice::MakeCurrent() { gCurrent = this; }

}  // namespace engine
