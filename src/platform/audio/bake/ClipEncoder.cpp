/*
 * Encodes a clip's float samples as an Ogg Vorbis stream in memory, and writes that stream to disk
 * together with its sample rate, frame count and recipe stamp. Samples pass through the encoder as
 * blocks, come out as packets, are gathered into Ogg pages and end up in one byte vector. An empty
 * vector is how the encoding half reports failure, and the writing half turns that into an error
 * text.
 */
#include "platform/audio/bake/ClipEncoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <vorbis/vorbisenc.h>

#include "platform/audio/BakedClip.h"

namespace engine {

std::vector<uint8_t> EncodeVorbis(const AudioClip& clip, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // The stream has one channel, so the samples are read as a plain mono run. On refusal nothing
    // but info has been set up, so it alone is cleared.
    if (vorbis_encode_init_vbr(&info, 1, clip.SampleRate(), quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", clip.Name().c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_page page;
    // A page points into memory that libogg owns and reuses, so its bytes are copied out before
    // the next call on the stream.
    auto take = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet id, comments, codebooks;
    // A Vorbis decoder expects these three headers first and in this order. The flush after them
    // closes their page, so audio begins on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) take();

    const std::vector<float>& samples = clip.Samples();
    // Chunks of samples, then an empty write that ends the stream.
    for (size_t at = 0;;) {
        // 10000 samples go in as 4096, 4096, 1808 and then 0; an empty clip starts at the 0.
        const size_t n = std::min<size_t>(4096, samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            at += n;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) take();
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) take();
    // Torn down in reverse order, since the block refers to the dsp state and that refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteBakedClip(const std::filesystem::path& file, const AudioClip& clip, uint64_t recipeStamp, std::string& error) {
    const std::vector<uint8_t> vorbis = EncodeVorbis(clip);
    if (vorbis.empty()) {
        error = "the Vorbis encoder refused " + clip.Name();
        return false;
    }
    const std::vector<uint8_t> bytes = BakedClip::Bytes(clip.SampleRate(), clip.Frames(), recipeStamp, vorbis);
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        // The inner scope closes the file before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // Built before the removal below, which reuses ec and would overwrite the reason.
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
