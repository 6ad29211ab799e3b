/*
 * Builds WAV and Ogg Vorbis files as byte vectors, alters them in set ways, and writes and reads
 * them on disk for the sound tests. WAV images are put together chunk by chunk from a layout whose
 * header fields can be overridden. Ogg images come out of the Vorbis encoder, and further
 * functions then find their pages and drop, damage, renumber or repack them. These functions take
 * bytes and give bytes and share no state, so their results can be chained.
 */
#include "sound/tests/Sound_TestFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "core/Core_ByteOrder.h"
#include "core/testing/Core_TemporaryFolder.h"

namespace SoundTest {
namespace {

void Put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// With lower unset, letters go to upper case rather than staying as given: "fmt " becomes "FMT "
// and "data" becomes "DATA".
std::string Tag(std::string id, bool lower) {
    for (char& c : id) c = static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
    return id;
}

// A declared size of 0 or more replaces the size field only; the payload still goes out whole. The
// default of -1 writes the true size.
void PutChunk(Bytes& out, const std::string& id, const Bytes& payload, int64_t declared = -1) {
    out.insert(out.end(), id.begin(), id.end());
    Put32(out, static_cast<uint32_t>(declared >= 0 ? declared : static_cast<int64_t>(payload.size())));
    out.insert(out.end(), payload.begin(), payload.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the size: 5 bytes of
    // payload declare 5 and take up 6.
    if (payload.size() % 2 == 1) out.push_back(0);
}

// Without flush a page comes out only once libogg has gathered enough for one; with it, whatever
// is pending is forced out. The page points into the stream's own memory, so it is copied before
// the next libogg call.
void AppendPages(Bytes& out, ogg_stream_state& stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

// The values run 7, 38, 69 and so on. As 31 is odd, each byte value comes once in every 256, so a
// shifted or missing piece shows.
Bytes PatternBytes(uint32_t count) {
    Bytes bytes(count);
    for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 31u + 7u) & 0xFF);
    return bytes;
}

// Every channel gets the same sample. The amplitude must stay within 1.0 to fit 16 bits; 0.5 peaks
// at 16383.5, rounded to 16384.
Bytes SineSamples16(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude) {
    Bytes out;
    out.reserve(static_cast<std::size_t>(frames) * channels * 2);
    for (uint32_t f = 0; f < frames; ++f) {
        const double v = amplitude * std::sin(2.0 * M_PI * hz * f / rate);
        const auto s = static_cast<int16_t>(std::lround(v * 32767.0));
        for (uint16_t c = 0; c < channels; ++c) Put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

Bytes MakeWav(const WavLayout& layout) {
    // A negative override means the field is worked out: 2 channels of 16 bits give 4. The byte
    // rate below builds on this result, so overriding the alignment also moves a derived byte
    // rate.
    const uint16_t align =
        static_cast<uint16_t>(layout.blockAlign >= 0 ? layout.blockAlign : layout.channels * layout.bits / 8);
    const uint32_t average =
        static_cast<uint32_t>(layout.averageBytes >= 0 ? layout.averageBytes : static_cast<int64_t>(layout.rate) * align);
    Bytes fmt;
    Put16(fmt, layout.formatTag);
    Put16(fmt, layout.channels);
    Put32(fmt, layout.rate);
    Put32(fmt, average);
    Put16(fmt, align);
    Put16(fmt, layout.bits);
    // The extensible format adds 22 bytes after their own count: 2 of valid bits, 4 of channel
    // mask and 16 of identifier. The payload is then 40 bytes instead of 16.
    if (layout.formatTag == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, layout.bits);
        Put32(fmt, layout.channelMask);
        // The sub-format identifier: its tag, then the tail every tag-based identifier shares.
        const uint8_t guid[16] = {static_cast<uint8_t>(layout.subFormat), static_cast<uint8_t>(layout.subFormat >> 8),
                                  0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guid, guid + 16);
    }
    // Samples given by the caller win, and dataBytes then has no effect.
    const Bytes samples = layout.samples.empty() ? PatternBytes(layout.dataBytes) : layout.samples;

    Bytes body;
    const std::string wave = Tag("WAVE", layout.lowerCaseTags);
    body.insert(body.end(), wave.begin(), wave.end());
    if (!layout.fmtAfterData) PutChunk(body, Tag("fmt ", layout.lowerCaseTags), fmt);
    for (const Chunk& c : layout.chunksBeforeData) PutChunk(body, c.id, c.payload);
    PutChunk(body, Tag("data", layout.lowerCaseTags), samples, layout.declaredDataSize);
    if (layout.fmtAfterData) PutChunk(body, Tag("fmt ", layout.lowerCaseTags), fmt);
    for (const Chunk& c : layout.chunksAfterData) PutChunk(body, c.id, c.payload);

    const std::string riff = Tag("RIFF", layout.lowerCaseTags);
    Bytes out(riff.begin(), riff.end());
    out.reserve(8 + body.size());
    // The outer size counts the bytes really written from the WAVE tag on, so a false declared
    // data size does not change it.
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Adds no chunk of its own and leaves the ids as given, so a file without format or data, or with
// either repeated, can be made.
Bytes MakeRiff(const std::vector<Chunk>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) PutChunk(body, c.id, c.payload);
    Bytes out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Channel c carries a sine at (c + 1) times baseHz, which lets channels be told apart after
// decoding. Channels beyond the end of amplitudes use 0.5.
Bytes MakeOgg(int channels, long rate, double seconds, double baseHz, const std::vector<float>& amplitudes,
              int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder refused the layout");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    Bytes out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis requires audio to begin on a fresh page, so the headers are flushed out before any
    // audio packet goes in.
    AppendPages(out, stream, true);

    const long total = std::lround(seconds * rate);
    const long step = 1024;
    // Takes every block the encoder has ready. The packet comes from the bitrate stage, which is
    // why the analysis call is given none.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(out, stream, false);
            }
        }
    };
    for (long done = 0; done < total; done += step) {
        // The last step may be short: 400 frames make one step of 400, and 352800 make 344 full
        // steps and one of 544.
        const long n = std::min(step, total - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (int c = 0; c < channels; ++c) {
            const double amp = c < static_cast<int>(amplitudes.size()) ? amplitudes[c] : 0.5;
            for (long i = 0; i < n; ++i) {
                // The phase is taken from the frame's place in the whole sound, so the tone runs
                // on without a jump between steps.
                buffer[c][i] = static_cast<float>(amp * std::sin(2.0 * M_PI * baseHz * (c + 1) * (done + i) / rate));
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Zero frames tell the encoder that the input has ended. Only then does it give up its last
    // blocks and mark the final packet, so a second drain must follow.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    AppendPages(out, stream, true);

    // The block refers to the encoder state and that to the info, so they are cleared in this
    // order, with the info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Steps from page to page by length alone, so the bytes must start at a page and have nothing
// between pages. Byte 26 counts the table entries, whose sum is the body: entries 255 and 10 make
// a page of 27 + 2 + 265 = 294 bytes. A last page that is cut short is still listed.
std::vector<std::size_t> OggPages(const Bytes& ogg) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        starts.push_back(at);
        const std::size_t segments = ogg[at + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) body += ogg[at + 27 + i];
        at += 27 + segments + body;
    }
    return starts;
}

namespace {

// The first byte of the page and the first byte after it.
std::pair<std::size_t, std::size_t> OggPageSpan(const Bytes& ogg, std::size_t page) {
    const std::vector<std::size_t> starts = OggPages(ogg);
    // Pages count from 0, header pages included.
    if (page >= starts.size()) throw std::out_of_range("the stream has no page " + std::to_string(page));
    return {starts[page], page + 1 < starts.size() ? starts[page + 1] : ogg.size()};
}

}  // namespace

// The checksum is left as it was, so it no longer matches and the decoder rejects the page. The
// file keeps its length and its other pages their places.
Bytes WithOggPageDamaged(Bytes ogg, std::size_t page) {
    const auto [begin, end] = OggPageSpan(ogg, page);
    const std::size_t middle = begin + (end - begin) / 2;
    ogg[middle] ^= 0xFF;
    ogg[middle + 1] ^= 0xFF;
    return ogg;
}

// The remaining pages keep their sequence numbers, and the jump in them is how a decoder notices
// the loss.
Bytes WithoutOggPage(const Bytes& ogg, std::size_t page) {
    const auto [begin, end] = OggPageSpan(ogg, page);
    Bytes out(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(begin));
    out.insert(out.end(), ogg.begin() + static_cast<std::ptrdiff_t>(end), ogg.end());
    return out;
}

// The checksum covers the header too, so any edit to a page must end here or the page is rejected.
// The bytes are changed in place; at must be the start of a complete page, as nothing here checks
// the bounds.
void ResealOggPage(Bytes& ogg, std::size_t at) {
    ogg_page page{};
    const long segments = ogg[at + 26];
    long body = 0;
    for (long i = 0; i < segments; ++i) body += ogg[at + 27 + static_cast<std::size_t>(i)];
    page.header = ogg.data() + at;
    page.header_len = 27 + segments;
    page.body = ogg.data() + at + 27 + segments;
    page.body_len = body;
    ogg_page_checksum_set(&page);
}

Bytes WithOggPositionsLowered(Bytes ogg, uint64_t frames, bool firstAudioPageOnly) {
    for (const std::size_t at : OggPages(ogg)) {
        uint64_t granule = Core::ReadLittleEndian64(&ogg[at + 6]);
        // Header pages have position 0, and a page where no packet ends has none (all bits set).
        if (granule == 0 || granule == ~uint64_t{0}) continue;
        // Stops at 0 instead of wrapping round: a position of 600 lowered by 1000 becomes 0.
        granule = granule > frames ? granule - frames : 0;
        // The edit keeps the page's length, so the starts found before the loop stay right.
        for (std::size_t b = 0; b < 8; ++b) ogg[at + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
        ResealOggPage(ogg, at);
        if (firstAudioPageOnly) break;
    }
    return ogg;
}

Bytes RepagedOgg(const Bytes& ogg, int firstAudioPackets, bool onHeaderPage) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    ogg_stream_state in{};
    ogg_stream_state out{};
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    Bytes result;
    long packets = 0;
    long lastBlock = -1;
    ogg_int64_t decoded = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The serial number is known only from the first page. That page holds the identification
        // packet, so the count is no longer 0 when the next page comes.
        if (packets == 0) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
        }
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1) {
            const long number = packets++;
            if (number < 3) {
                // The headers fill info, without which the block size of an audio packet cannot be
                // read.
                vorbis_synthesis_headerin(&info, &comment, &packet);
            } else {
                // A page takes its position from the last packet ending on it, and repacking
                // changes which packet that is, so positions are counted afresh. A packet
                // completes a quarter of the previous block plus a quarter of its own: 256 then
                // 2048 give 576 frames. The first completes none.
                const long block = vorbis_packet_blocksize(&info, &packet);
                decoded += lastBlock < 0 ? 0 : (lastBlock + block) / 4;
                lastBlock = block;
                // The last position may cut the final packet short: it is kept.
                if (!packet.e_o_s) packet.granulepos = decoded;
            }
            ogg_stream_packetin(&out, &packet);
            // The identification header alone on the first page, the other two ending the next one.
            const bool endsPage = number == 0 || (number == 2 && !onHeaderPage) || number == 2 + firstAudioPackets;
            // Packets 0 to 2 are headers, so with firstAudioPackets at 3 the page is closed after
            // packet 5. With onHeaderPage set, those three share a page with the last header;
            // elsewhere libogg chooses the breaks.
            AppendPages(result, out, endsPage);
        }
    }
    AppendPages(result, out, true);
    ogg_stream_clear(&in);
    ogg_stream_clear(&out);
    ogg_sync_clear(&sync);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return result;
}

// The counts are fixed numbers, not worked out here, so a change to what MakeOgg writes can put
// them out. Losing the fifth page, index 4, costs 170560 - 113216 = 57344 frames, and 352800 less
// that is 295456.
std::vector<MeasuredOgg> MeasuredOggFiles() {
    const Bytes whole = MakeOgg(2, 44100, 8.0);
    Bytes twice = whole;
    twice.insert(twice.end(), whole.begin(), whole.end());
    // The fifth page holds frames 113,216 to 170,560; both ways of losing it lose the same frames. The
    // file put twice is one stream to the decoder (one serial number), with a gap where the second
    // copy starts its pages again.
    return {
        {"whole", whole, 352800, 0x814bd72fa5b2099fu, 0},
        {"fifth page damaged", WithOggPageDamaged(whole, 4), 295456, 0xdb98b948f6f32c74u, 113216},
        {"fifth page missing", WithoutOggPage(whole, 4), 295456, 0xdb98b948f6f32c74u, 113216},
        {"the file twice", twice, 706176, 0x3828054919dc15a7u, 352800},
    };
}

// Replaces an existing file but creates no folders: with the folder missing the open fails, and
// the check after the write throws.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives empty bytes, not an exception.
Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TempDir::TempDir() : m_path(CoreTesting::MakeTemporaryFolder("lud_sound").string()) {}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the process; a failed removal is passed over.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = File(name);
    WriteFile(path, bytes);
    return path;
}

}  // namespace SoundTest
