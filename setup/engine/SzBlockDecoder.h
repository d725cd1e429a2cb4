// Decoding one block of a 7z archive (the packed run that holds one or, when
// solid, many files) a step at a time, so the files decoded first can be
// used while the rest decodes.
#pragma once

#include "7z.h"

#include <cstddef>
#include <functional>

// Told after a step how many bytes from the block's start hold their final
// value (not yet checked against the block's CRC); false stops the decoding.
using SzBlockProgress = std::function<bool(size_t ready)>;

// Decodes block `block` of db, read through input, into out (outSize bytes,
// the block's unpacked size). A block of LZMA or LZMA2, alone or followed by
// the x86 branch filter, decodes a megabyte at a time and reports after each
// step but the last; any other block decodes whole without a report. SZ_OK:
// all of out is decoded and matches the block's own CRC, when it has one.
// Else the decoder's error for a damaged, truncated or unsupported block,
// SZ_ERROR_CRC, SZ_ERROR_MEM, or SZ_ERROR_PROGRESS when progress answered false.
SRes SzDecodeBlock(const CSzArEx& db, UInt32 block, ILookInStreamPtr input, Byte* out, size_t outSize,
                   ISzAllocPtr alloc, const SzBlockProgress& progress);
