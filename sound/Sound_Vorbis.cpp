/*
 * Keeps the process's one table of Ogg Vorbis decoder functions, with callbacks that let the
 * decoder work on a C FILE. Loading points the entries at the linked libraries and then sets the
 * ready flag; unloading puts back an empty table, which a later load fills again.
 */
#include "sound/Sound_Vorbis.h"

#include <cstdio>

namespace Sound {
namespace {

VorbisEntryPoints g_entryPoints;

size_t StreamRead(void* buffer, size_t size, size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

int StreamSeek(void* file, ogg_int64_t offset, int whence) {
    // Linux long is 64 bits: no offset needs cutting.
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), whence);
}

// The decoder calls this from ov_clear, so after a successful open the FILE belongs to it and must
// not be closed a second time.
int StreamClose(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }

long StreamTell(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

}  // namespace

VorbisEntryPoints& GetVorbisEntryPoints() { return g_entryPoints; }

void LoadVorbisEntryPoints() {
    VorbisEntryPoints& t = g_entryPoints;
    // Only the flag is checked, so an entry replaced through GetVorbisEntryPoints survives a
    // repeated load.
    if (t.ready) return;
    t.clear = &ov_clear;
    t.read = &ov_read;
    t.rawSeek = &ov_raw_seek;
    t.pcmSeek = &ov_pcm_seek;
    t.rawTell = &ov_raw_tell;
    t.pcmTell = &ov_pcm_tell;
    t.bitrate = &ov_bitrate;
    t.pcmTotal = &ov_pcm_total;
    t.timeTotal = &ov_time_total;
    t.info = &ov_info;
    t.streams = &ov_streams;
    t.serialNumber = &ov_serialnumber;
    t.packetBlockSize = &vorbis_packet_blocksize;
    t.comment = &ov_comment;
    t.openCallbacks = &ov_open_callbacks;
    t.callbacks.read_func = &StreamRead;
    t.callbacks.seek_func = &StreamSeek;
    t.callbacks.close_func = &StreamClose;
    t.callbacks.tell_func = &StreamTell;
    t.ready = true;
}

void UnloadVorbisEntryPoints() { g_entryPoints = VorbisEntryPoints{}; }

}  // namespace Sound
