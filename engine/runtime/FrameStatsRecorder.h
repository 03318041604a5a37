#pragma once
// What frames cost: CPU time, draw calls, vertices, overdraw, texture memory and the
// process's resident memory, summed up as one JSON object (the game's --stats file).
#include "engine/render/Renderer.h"

#include <json/value.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {

class FrameStatsRecorder {
  public:
    // The renderer counts covered pixels while a recorder lives. `start` is when the process
    // began its work (first_frame_ms counts from there).
    explicit FrameStatsRecorder(
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now());
    ~FrameStatsRecorder();
    FrameStatsRecorder(const FrameStatsRecorder&) = delete;
    FrameStatsRecorder& operator=(const FrameStatsRecorder&) = delete;

    // One frame drawn: its CPU seconds on the main thread, what the renderer counted, and the
    // screen's pixel count (the unit of overdraw). Samples texture memory; RSS at the first frame.
    void record(double cpuSeconds, const FrameStats& stats, double screenPixels);
    // frames, cpu_ms_p50/p99/max, draw_calls_p50/max, vertices_p50/max, overdraw_p50/max,
    // texture_mb (the peak), texture_mb_end (both without the screen's own target),
    // screen_texture_mb, rss_mb_start (after the first frame), rss_mb_end (now), first_frame_ms
    // (from the start to the end of the first frame), and per_frame: cpu_ms, overdraw and draw_calls.
    Json::Value summary() const;
    // Writes summary() to `path`; false with a log line when the file cannot be written.
    bool write(const std::string& path) const;

    // Megabytes of textures on the GPU, the screen's own target left out.
    static double textureMegabytes();
    // Resident memory of this process in megabytes (0 where /proc is missing).
    static double residentMegabytes();
    // CPU seconds the calling thread has used.
    static double threadCpuSeconds();

  private:
    std::vector<double> m_cpuMs, m_drawCalls, m_vertices, m_overdraw;
    std::chrono::steady_clock::time_point m_start;
    double m_textureMbPeak = 0, m_screenMb = 0, m_rssMbStart = 0, m_firstFrameMs = 0;
};

} // namespace engine
