#include "engine/SzBlockDecoder.h"

#include "7zCrc.h"
#include "Bra.h"
#include "Lzma2Dec.h"
#include "LzmaDec.h"

namespace {

const UInt32 kLzma = 0x30101;
const UInt32 kLzma2 = 0x21;
const UInt32 kBranchX86 = 0x3030103;

// Output per step: small beside a block, large beside the cost of a step.
const size_t kStep = 1 << 20;
const size_t kLookAhead = 1 << 18;

// LZMA or LZMA2 from one packed stream, alone or into the x86 filter.
bool DecodesInSteps(const CSzFolder& f)
{
    const CSzCoderInfo& main = f.Coders[0];
    if ((main.MethodID != kLzma && main.MethodID != kLzma2) || main.NumStreams != 1 || f.NumPackStreams != 1 ||
        f.PackStreams[0] != 0)
        return false;
    if (f.NumCoders == 1) return f.NumBonds == 0;
    const CSzCoderInfo& filter = f.Coders[1];
    return f.NumCoders == 2 && filter.MethodID == kBranchX86 && filter.NumStreams == 1 && filter.PropsSize == 0 &&
           f.NumBonds == 1 && f.Bonds[0].InIndex == 1 && f.Bonds[0].OutIndex == 0;
}

// The x86 filter, run over the output in place as it decodes. The decoder
// still reads the last dictionary-size bytes it wrote (the filter's output
// would corrupt what it copies from there), so those wait until it is done;
// the filter also stops short of an instruction the next bytes may complete.
class BranchFilter {
public:
    explicit BranchFilter(bool on) : on_(on) {}

    // Bytes from the start that are final once the first `decoded` are
    // decoded, the decoder reading back at most `window` of them.
    size_t Advance(Byte* out, size_t decoded, size_t window)
    {
        if (!on_) return decoded;
        if (decoded - done_ <= window) return done_;
        const size_t end = decoded - window;
        Byte* stop = z7_BranchConvSt_X86_Dec(out + done_, end - done_, static_cast<UInt32>(done_), &state_);
        done_ = static_cast<size_t>(stop - out);
        return done_;
    }

private:
    const bool on_;
    size_t done_ = 0;
    UInt32 state_ = Z7_BRANCH_CONV_ST_X86_STATE_INIT_VAL;
};

// The decoding loop of the library's own LZMA and LZMA2 readers, with the
// output limited to one step per call and each step reported.
SRes DecodeInSteps(const CSzFolder& f, const Byte* props, UInt64 inSize, ILookInStreamPtr input, Byte* out,
                   size_t outSize, ISzAllocPtr alloc, const SzBlockProgress& progress)
{
    const CSzCoderInfo& coder = f.Coders[0];
    const bool lzma2 = coder.MethodID == kLzma2;
    CLzma2Dec state;
    Lzma2Dec_CONSTRUCT(&state) SRes res =
        lzma2 ? (coder.PropsSize == 1 ? Lzma2Dec_AllocateProbs(&state, props[coder.PropsOffset], alloc) : SZ_ERROR_DATA)
              : LzmaDec_AllocateProbs(&state.decoder, props + coder.PropsOffset, coder.PropsSize, alloc);
    if (res != SZ_OK) return res;
    state.decoder.dic = out;
    state.decoder.dicBufSize = outSize;
    if (lzma2) Lzma2Dec_Init(&state);
    else LzmaDec_Init(&state.decoder);
    BranchFilter filter(f.NumCoders == 2);
    for (;;) {
        const void* in = nullptr;
        size_t available = inSize < kLookAhead ? static_cast<size_t>(inSize) : kLookAhead;
        res = ILookInStream_Look(input, &in, &available);
        if (res != SZ_OK) break;
        const SizeT before = state.decoder.dicPos;
        const SizeT limit = outSize - before > kStep ? before + kStep : outSize;
        const ELzmaFinishMode finish = limit == outSize ? LZMA_FINISH_END : LZMA_FINISH_ANY;
        SizeT used = available;
        ELzmaStatus status;
        res = lzma2 ? Lzma2Dec_DecodeToDic(&state, limit, static_cast<const Byte*>(in), &used, finish, &status)
                    : LzmaDec_DecodeToDic(&state.decoder, limit, static_cast<const Byte*>(in), &used, finish, &status);
        inSize -= used;
        if (res != SZ_OK) break;
        const SizeT now = state.decoder.dicPos;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
            if (now != outSize || inSize != 0) res = SZ_ERROR_DATA;
            break;
        }
        if (!lzma2 && now == outSize && inSize == 0 && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK) break;
        if (used == 0 && now == before) {
            res = SZ_ERROR_DATA;
            break;
        }
        res = ILookInStream_Skip(input, used);
        if (res != SZ_OK) break;
        if (now != before && !progress(filter.Advance(out, now, state.decoder.prop.dicSize))) {
            res = SZ_ERROR_PROGRESS;
            break;
        }
    }
    Lzma2Dec_FreeProbs(&state, alloc);
    if (res == SZ_OK) filter.Advance(out, outSize, 0);
    return res;
}

}  // namespace

SRes SzDecodeBlock(const CSzArEx& db, UInt32 block, ILookInStreamPtr input, Byte* out, size_t outSize,
                   ISzAllocPtr alloc, const SzBlockProgress& progress)
{
    const CSzAr& ar = db.db;
    const Byte* coders = ar.CodersData + ar.FoCodersOffsets[block];
    CSzData sd = {coders, ar.FoCodersOffsets[block + 1] - ar.FoCodersOffsets[block]};
    CSzFolder f;
    if (SzGetNextFolderItem(&f, &sd) != SZ_OK || !DecodesInSteps(f)) {
        return SzAr_DecodeFolder(&ar, block, input, db.dataPos, out, outSize, alloc);
    }
    // The checks the library makes before it decodes a block.
    if (sd.Size != 0 || f.UnpackStream != ar.FoToMainUnpackSizeIndex[block] ||
        outSize != SzAr_GetFolderUnpackSize(&ar, block))
        return SZ_ERROR_FAIL;
    const UInt64* pack = ar.PackPositions + ar.FoStartPackStreamIndex[block];
    RINOK(LookInStream_SeekTo(input, db.dataPos + pack[0]))
    RINOK(DecodeInSteps(f, coders, pack[1] - pack[0], input, out, outSize, alloc, progress))
    if (SzBitWithVals_Check(&ar.FolderCRCs, block) && CrcCalc(out, outSize) != ar.FolderCRCs.Vals[block])
        return SZ_ERROR_CRC;
    return SZ_OK;
}
