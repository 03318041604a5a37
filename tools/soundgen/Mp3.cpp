/*
 * Turns float samples into a complete MP3 held in a string, and joins the music and effect recipes
 * into one list. Encoding keeps a fixed order: configure the encoder, convert to 16-bit, encode,
 * flush, then overwrite the first frame with the tag. A negative result from the encoder gives an
 * empty string.
 */
#include "Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace soundgen {

std::string encodeMp3(const Buffer& buffer, int kbps) {
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    lame_set_in_samplerate(lame.get(), kRate);
    lame_set_out_samplerate(lame.get(), kRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    // The tag tells decoders how much padding to drop, so loops close without a gap.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return {};

    std::vector<short> pcm(buffer.samples.size());
    // Clamp before scaling, since a value beyond full scale would not fit a short; 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    std::transform(buffer.samples.begin(), buffer.samples.end(), pcm.begin(),
                   [](float s) { return short(std::lround(std::clamp(s, -1.f, 1.f) * 32767)); });
    // LAME's worst case is 1.25 bytes per sample plus 7200, so 44100 samples reserve 62325 bytes.
    std::string out(pcm.size() * 5 / 4 + 7200, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    int n = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), int(pcm.size()), bytes, int(out.size()));
    if (n < 0) return {};
    int m = lame_encode_flush(lame.get(), bytes + n, int(out.size()) - n);
    if (m < 0) return {};
    out.resize(size_t(n + m));
    // The first frame was left blank for the tag; fill it in now that the length is known.
    std::vector<unsigned char> tag(8192);
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

const std::vector<SoundRecipe>& allSounds() {
    // Built on the first call; later calls share the same list.
    static const std::vector<SoundRecipe> sounds = [] {
        auto list = musicRecipes();
        auto effects = effectRecipes();
        list.insert(list.end(), effects.begin(), effects.end());
        return list;
    }();
    return sounds;
}

} // namespace soundgen
