/*
 * Gathers one sample per drawn frame in parallel vectors and reduces them to percentiles and
 * maxima on request. record belongs right after a frame is drawn, because it reads the clock and
 * the memory figures itself. summary leaves the samples as they are, so it can be taken midway and
 * again later, and write puts its result in a file. A living recorder keeps the renderer's
 * coverage counting on, which the overdraw figures depend on.
 */
#include "engine/runtime/FrameStatsRecorder.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Nearest-rank percentile of the samples (0 when there are none).
double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    // The rank counts from 1 and the index from 0: for 10 samples, 0.5 gives rank 5 and index 4,
    // while 0.99 gives ceil(9.9) = 10 and index 9. The lower bound of 1 keeps a fraction of 0 from
    // wrapping below index 0.
    const double wanted = std::ceil(fraction * double(samples.size()));
    const size_t rank = std::min(samples.size(), size_t(std::max(wanted, 1.0))) - 1;
    // Puts just this one rank in place, which is cheaper than a full sort. It reorders the
    // samples, so they are taken by value and the caller's frame order survives for per_frame.
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(rank), samples.end());
    return samples[rank];
}

double maximum(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

} // namespace

FrameStatsRecorder::FrameStatsRecorder(std::chrono::steady_clock::time_point start) : m_start(start) {
    Renderer::instance().setCountCoverage(true);
}

FrameStatsRecorder::~FrameStatsRecorder() {
    Renderer::instance().setCountCoverage(false);
}

void FrameStatsRecorder::record(double cpuSeconds, const FrameStats& stats, double screenPixels) {
    // No samples yet marks the first frame, so this block has to stay ahead of the push_back
    // calls.
    if (m_cpuMs.empty()) {
        m_firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        m_rssMbStart = residentMegabytes();
    }
    m_cpuMs.push_back(cpuSeconds * 1000);
    m_drawCalls.push_back(stats.drawCalls);
    m_vertices.push_back(stats.vertices);
    // Average number of times a screen pixel was covered: 1228800 covered pixels on a 640x960
    // screen of 614400 give 2. A screen size of zero yields 0 and not a division by zero.
    m_overdraw.push_back(screenPixels > 0 ? stats.coveredPixels / screenPixels : 0);
    // Memory is looked at only here, so a rise and fall between two recorded frames does not show
    // in the peak.
    m_textureMbPeak = std::max(m_textureMbPeak, textureMegabytes());
    m_screenMb = double(Renderer::instance().screenTextureBytes()) / kMegabyte;
}

Json::Value FrameStatsRecorder::summary() const {
    Json::Value out(Json::objectValue);
    out["frames"] = Json::UInt64(m_cpuMs.size());
    out["cpu_ms_p50"] = percentile(m_cpuMs, 0.5);
    out["cpu_ms_p99"] = percentile(m_cpuMs, 0.99);
    out["cpu_ms_max"] = maximum(m_cpuMs);
    out["draw_calls_p50"] = percentile(m_drawCalls, 0.5);
    out["draw_calls_max"] = maximum(m_drawCalls);
    out["vertices_p50"] = percentile(m_vertices, 0.5);
    out["vertices_max"] = maximum(m_vertices);
    out["overdraw_p50"] = percentile(m_overdraw, 0.5);
    out["overdraw_max"] = maximum(m_overdraw);
    out["texture_mb"] = m_textureMbPeak;
    // Measured at the time of this call, unlike the peak, which comes from the recorded frames.
    out["texture_mb_end"] = textureMegabytes();
    out["screen_texture_mb"] = m_screenMb;
    out["texture_mb_counts"] = "the textures drawn from; the screen's own target (a texture headless, a "
                               "phone's window surface is none) is screen_texture_mb";
    out["rss_mb_start"] = m_rssMbStart;
    out["rss_mb_end"] = residentMegabytes();
    out["first_frame_ms"] = m_firstFrameMs;
    // Frame by frame, so the worst frames can be found and looked at.
    Json::Value perFrame(Json::objectValue);
    // Rounds to three decimals, so 3.14159 is stored as 3.142; the percentiles and maxima above
    // keep full precision.
    auto series = [&perFrame](const char* key, const std::vector<double>& samples) {
        Json::Value values(Json::arrayValue);
        for (double v : samples)
            values.append(std::round(v * 1000) / 1000);
        perFrame[key] = std::move(values);
    };
    series("cpu_ms", m_cpuMs);
    series("overdraw", m_overdraw);
    series("draw_calls", m_drawCalls);
    out["per_frame"] = std::move(perFrame);
    return out;
}

bool FrameStatsRecorder::write(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    file << Json::writeString(builder, summary()) << '\n';
    // Closing flushes the buffered bytes, so the test below catches a failed last write as well as
    // a file that never opened.
    file.close();
    if (!file) {
        ENGINE_LOGE("frame stats: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

double FrameStatsRecorder::textureMegabytes() {
    const size_t screen = Renderer::instance().screenTextureBytes();
    const size_t all = Texture2D::residentBytes();
    // The sizes are unsigned, so a screen target larger than the total would wrap to a huge
    // number; it gives 0 instead.
    return double(all > screen ? all - screen : 0) / kMegabyte;
}

double FrameStatsRecorder::residentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages: 25600
    // resident pages of 4096 bytes make 100 MB.
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / kMegabyte : 0;
}

double FrameStatsRecorder::threadCpuSeconds() {
    timespec now{};
    // This clock advances only while the calling thread runs, so sleeping between frames costs
    // nothing. A span is the difference of two readings taken on the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace engine
