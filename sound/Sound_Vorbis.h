#pragma once
// The Ogg Vorbis decoder's entry points. The readers reach libvorbisfile (and libvorbis, for the
// block size of a packet) only through this process-wide table, filled by the sound engine, so a reader
// can tell a missing decoder from a bad file.

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

namespace Sound {

struct VorbisEntryPoints {
    int (*clear)(OggVorbis_File*) = nullptr;
    long (*read)(OggVorbis_File*, char*, int, int, int, int, int*) = nullptr;
    int (*rawSeek)(OggVorbis_File*, ogg_int64_t) = nullptr;
    int (*pcmSeek)(OggVorbis_File*, ogg_int64_t) = nullptr;
    ogg_int64_t (*rawTell)(OggVorbis_File*) = nullptr;
    ogg_int64_t (*pcmTell)(OggVorbis_File*) = nullptr;
    long (*bitrate)(OggVorbis_File*, int) = nullptr;
    ogg_int64_t (*pcmTotal)(OggVorbis_File*, int) = nullptr;
    double (*timeTotal)(OggVorbis_File*, int) = nullptr;
    vorbis_info* (*info)(OggVorbis_File*, int) = nullptr;
    long (*streams)(OggVorbis_File*) = nullptr;
    long (*serialNumber)(OggVorbis_File*, int) = nullptr;
    // The samples a packet of a stream of that format decodes to depend on its block size.
    long (*packetBlockSize)(vorbis_info*, ogg_packet*) = nullptr;
    vorbis_comment* (*comment)(OggVorbis_File*, int) = nullptr;
    int (*openCallbacks)(void*, OggVorbis_File*, const char*, long, ov_callbacks) = nullptr;
    // The decoder reads its file through these (a buffered C stream).
    ov_callbacks callbacks{};
    bool ready = false;
};

VorbisEntryPoints& GetVorbisEntryPoints();

// Fills the table with the linked decoder and marks it ready; filling again while ready changes nothing.
void LoadVorbisEntryPoints();

// Empties the table: every entry and the ready flag.
void UnloadVorbisEntryPoints();

}  // namespace Sound
