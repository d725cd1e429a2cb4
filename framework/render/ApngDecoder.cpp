/*
 * Decodes a PNG or APNG into premultiplied BGRA frames with their frame heads. The chunk list is
 * checked and grouped into an Animation whose pointers refer into that list. Each frame's
 * compressed data is then wrapped as a PNG stream of its own and decoded by DecodePngRgba. The
 * result is composed onto a canvas by the frame's blend op, copied out as a full-canvas snapshot,
 * and disposed as its op says. Input without acTL is decoded whole as one still frame, and any
 * failure, running out of memory included, leaves the output empty.
 */
#include "render/ApngDecoder.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "render/PixelOps.h"
#include "render/PngChunks.h"
#include "render/PngCodec.h"

namespace WUI {
namespace {

uint16_t Be16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
void PutBe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

bool HasChunk(const std::vector<PngChunk>& chunks, uint32_t type)
{
    for (const PngChunk& c : chunks)
        if (c.type == type) return true;
    return false;
}

// Full-size buffers a decode holds beside its frames: the canvas, the saved
// copy that dispose op 2 restores, and the frame being decoded.
const uint64_t kWorkFrames = 3;

struct FrameData {
    ApngFrameHead head;
    std::vector<uint8_t> zdata;
};

// The animation as the chunks describe it, before any pixel is decoded.
struct Animation {
    const PngChunk* ihdr = nullptr;
    const PngChunk* plte = nullptr;
    const PngChunk* trns = nullptr;
    uint32_t width = 0, height = 0;
    uint32_t frameCount = 0, plays = 0;
    bool hasActl = false;
    std::vector<FrameData> frames;
};

bool ParseFctl(const PngChunk& c, const Animation& anim, ApngFrameHead* h)
{
    // The body is the sequence number, width, height, x, y, delay numerator and denominator,
    // dispose op and blend op; the caller checks the sequence number.
    if (c.length != 26) return false;
    const uint8_t* d = c.data + 4;
    h->width = Be32(d);
    h->height = Be32(d + 4);
    h->x = Be32(d + 8);
    h->y = Be32(d + 12);
    h->delayNum = Be16(d + 16);
    h->delayDen = Be16(d + 18);
    h->dispose = d[20];
    h->blend = d[21];
    if (h->width == 0 || h->height == 0 || h->dispose > 2 || h->blend > 1) return false;
    // The sums are taken in 64 bits so that an x near 2^32 cannot wrap past the canvas check.
    return uint64_t(h->x) + h->width <= anim.width && uint64_t(h->y) + h->height <= anim.height;
}

bool CollectAnimation(const std::vector<PngChunk>& chunks, Animation* anim)
{
    if (chunks.empty() || chunks[0].type != ChunkTag("IHDR") || chunks[0].length != 13) return false;
    anim->ihdr = &chunks[0];
    anim->width = Be32(chunks[0].data);
    anim->height = Be32(chunks[0].data + 4);
    if (ImageBytes(anim->width, anim->height) == 0) return false;
    // fcTL and fdAT share one sequence counter, starting at 0.
    uint32_t nextSeq = 0;
    bool seenIdat = false, idatEnded = false;
    bool defaultIsFrame = false;
    for (size_t i = 1; i < chunks.size(); ++i) {
        const PngChunk& c = chunks[i];
        bool isIdat = c.type == ChunkTag("IDAT");
        // Any chunk after an IDAT ends the IDAT run, and a later IDAT is refused.
        if (seenIdat && !isIdat) idatEnded = true;
        if (c.type == ChunkTag("PLTE")) {
            anim->plte = &c;
        } else if (c.type == ChunkTag("tRNS")) {
            anim->trns = &c;
        } else if (c.type == ChunkTag("acTL")) {
            if (c.length != 8 || seenIdat || anim->hasActl) return false;
            anim->hasActl = true;
            anim->frameCount = Be32(c.data);
            anim->plays = Be32(c.data + 4);
            if (anim->frameCount == 0 || ImageBytes(anim->width, anim->height, anim->frameCount + kWorkFrames) == 0)
                return false;
        } else if (c.type == ChunkTag("fcTL")) {
            if (!anim->hasActl || c.length != 26 || Be32(c.data) != nextSeq++) return false;
            // More fcTLs than acTL declared are refused.
            if (anim->frames.size() >= anim->frameCount) return false;
            FrameData f;
            if (!ParseFctl(c, *anim, &f.head)) return false;
            if (!seenIdat) {
                // This frame is the default image: it must fill the canvas.
                if (f.head.x || f.head.y || f.head.width != anim->width || f.head.height != anim->height) return false;
                defaultIsFrame = true;
            }
            anim->frames.push_back(std::move(f));
        } else if (isIdat) {
            if (idatEnded) return false;
            seenIdat = true;
            // Only a default image that is frame 0 gives its IDAT data to the frames; otherwise
            // the IDATs play no part in the animation.
            if (defaultIsFrame) {
                // A second fcTL before the IDATs is refused here.
                if (anim->frames.size() != 1) return false;
                anim->frames[0].zdata.insert(anim->frames[0].zdata.end(), c.data, c.data + c.length);
            }
        } else if (c.type == ChunkTag("fdAT")) {
            if (!seenIdat || anim->frames.empty() || c.length < 4 || Be32(c.data) != nextSeq++) return false;
            // Frame 0 takes its data from IDAT only; fdAT data, past its 4-byte sequence number,
            // goes to the latest later frame.
            if (defaultIsFrame && anim->frames.size() == 1) return false;
            auto& z = anim->frames.back().zdata;
            z.insert(z.end(), c.data + 4, c.data + c.length);
        }
    }
    if (!seenIdat) return false;
    // Without acTL no fcTL or fdAT got through, and the file is decoded as a still.
    if (!anim->hasActl) return true;
    if (anim->frames.size() != anim->frameCount) return false;
    for (const FrameData& f : anim->frames)
        if (f.zdata.empty()) return false;
    return true;
}

void AppendChunk(std::vector<uint8_t>* out, uint32_t type, const uint8_t* data, uint32_t length)
{
    size_t at = out->size();
    out->resize(at + 12 + length);
    uint8_t* p = out->data() + at;
    PutBe32(p, length);
    PutBe32(p + 4, type);
    if (length) memcpy(p + 8, data, length);
    // The CRC covers the type and the data, not the length.
    PutBe32(p + 8 + length, uint32_t(crc32(0, p + 4, length + 4)));
}

// A stand-alone PNG stream holding one frame's data under the image's own header.
std::vector<uint8_t> FrameStream(const Animation& anim, const FrameData& f)
{
    std::vector<uint8_t> s(kPngSignature, kPngSignature + 8);
    uint8_t ihdr[13];
    // The other header fields are kept; only the size becomes the frame's.
    memcpy(ihdr, anim.ihdr->data, 13);
    PutBe32(ihdr, f.head.width);
    PutBe32(ihdr + 4, f.head.height);
    AppendChunk(&s, ChunkTag("IHDR"), ihdr, 13);
    if (anim.plte) AppendChunk(&s, ChunkTag("PLTE"), anim.plte->data, anim.plte->length);
    if (anim.trns) AppendChunk(&s, ChunkTag("tRNS"), anim.trns->data, anim.trns->length);
    AppendChunk(&s, ChunkTag("IDAT"), f.zdata.data(), uint32_t(f.zdata.size()));
    AppendChunk(&s, ChunkTag("IEND"), nullptr, 0);
    return s;
}

// Straight-alpha "over": an opaque source replaces, a clear one leaves the canvas.
void BlendOver(uint8_t* d, const uint8_t* s)
{
    unsigned sa = s[3];
    if (sa == 255) {
        memcpy(d, s, 4);
        return;
    }
    if (sa == 0) return;
    unsigned da = d[3];
    unsigned dw = da * (255 - sa);  // destination weight, scale 255*255
    unsigned outA = sa * 255 + dw;  // scale 255*255
    // outA is at least 255 here since sa > 0. Example: alpha 128 over an opaque pixel gives dw =
    // 255 × 127 = 32385 and outA = 65025, so the result alpha is 255 and each colour is (s × 32640
    // + d × 32385 + 32512) / 65025.
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * sa * 255 + d[c] * dw + outA / 2) / outA);
    d[3] = uint8_t((outA + 127) / 255);
}

void Compose(std::vector<uint8_t>& canvas, uint32_t canvasW, const ApngFrameHead& h, const std::vector<uint8_t>& rgba)
{
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* d = canvas.data() + (size_t(h.y + y) * canvasW + h.x) * 4;
        const uint8_t* s = rgba.data() + size_t(y) * h.width * 4;
        // Blend op 0 replaces the rectangle, alpha included; op 1 blends over it.
        if (h.blend == 0) {
            memcpy(d, s, size_t(h.width) * 4);
        } else {
            for (uint32_t x = 0; x < h.width; ++x) BlendOver(d + x * 4, s + x * 4);
        }
    }
}

void CopyRect(const uint8_t* from, uint8_t* to, uint32_t canvasW, const ApngFrameHead& h)
{
    for (uint32_t y = 0; y < h.height; ++y) {
        size_t at = (size_t(h.y + y) * canvasW + h.x) * 4;
        memcpy(to + at, from + at, size_t(h.width) * 4);
    }
}

void ClearRect(std::vector<uint8_t>& canvas, uint32_t canvasW, const ApngFrameHead& h)
{
    for (uint32_t y = 0; y < h.height; ++y)
        memset(canvas.data() + (size_t(h.y + y) * canvasW + h.x) * 4, 0, size_t(h.width) * 4);
}

bool DecodeFrame(const Animation& anim, size_t i, std::vector<uint8_t>* rgba)
{
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> stream = FrameStream(anim, anim.frames[i]);
    // The decoded size must match the fcTL's.
    return DecodePngRgba(stream.data(), stream.size(), &w, &h, rgba) && w == anim.frames[i].head.width &&
           h == anim.frames[i].head.height;
}

bool DecodeFrames(const Animation& anim, PngImage* out)
{
    // The first frame proves the data before the frames' memory is taken.
    std::vector<uint8_t> rgba, saved;
    if (!DecodeFrame(anim, 0, &rgba)) return false;
    size_t frameBytes = size_t(anim.width) * anim.height * 4;
    // The canvas starts fully transparent.
    std::vector<uint8_t> canvas(frameBytes, 0);
    // Every frame's slot is taken at once, each a full canvas.
    out->pixels.resize(frameBytes * anim.frames.size());
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        ApngFrameHead h = anim.frames[i].head;
        // A first frame cannot restore what came before it: it clears instead.
        if (i == 0 && h.dispose == 2) h.dispose = 1;
        if (i > 0 && !DecodeFrame(anim, i, &rgba)) return false;
        if (h.dispose == 2) {
            // The region under the frame is saved before composing, so dispose op 2 can put it
            // back after the snapshot.
            saved.resize(frameBytes);
            CopyRect(canvas.data(), saved.data(), anim.width, h);
        }
        Compose(canvas, anim.width, h, rgba);
        uint8_t* slot = out->pixels.data() + frameBytes * i;
        // The snapshot is taken before disposal, so disposal only affects the frames that follow.
        memcpy(slot, canvas.data(), frameBytes);
        PremultiplyRgbaToBgra(slot, frameBytes / 4);
        if (h.dispose == 1) ClearRect(canvas, anim.width, h);
        else if (h.dispose == 2) CopyRect(saved.data(), canvas.data(), anim.width, h);
        // The stored head keeps the fcTL's own dispose op, even where frame 0's was changed above.
        out->heads.push_back(anim.frames[i].head);
    }
    return true;
}

bool DecodeStill(const uint8_t* data, size_t size, PngImage* out)
{
    uint32_t w = 0, h = 0;
    // The whole input goes to DecodePngRgba unchanged.
    if (!DecodePngRgba(data, size, &w, &h, &out->pixels, true)) return false;
    ApngFrameHead head;
    head.width = w;
    head.height = h;
    // A still's head carries only the size; the other fields keep their defaults.
    out->heads.push_back(head);
    return true;
}

}  // namespace

int ApngFrameHead::Delay() const
{
    // The result is in hundredths of a second, with a denominator of 0 counted as 100: 1/30 s
    // gives 100 / 30 = 3, and 7/1000 gives 0.
    switch (delayDen) {
    case 0:
    case 100: return delayNum;
    case 10: return delayNum * 10;
    case 1000: return delayNum / 10;
    default: return delayNum * 100 / delayDen;
    }
}

bool DecodeApng(const uint8_t* data, size_t size, PngImage* out)
{
    *out = PngImage();
    if (!data) return false;
    bool ok = false;
    try {
        std::vector<PngChunk> chunks;
        Animation anim;
        // Frames are rebuilt into streams of their own with fresh CRCs, so an
        // animation has its CRCs checked here, before that.
        bool walked = WalkPngChunks(data, size, false, &chunks);
        if (walked && HasChunk(chunks, ChunkTag("acTL"))) {
            chunks.clear();
            walked = WalkPngChunks(data, size, true, &chunks);
        }
        if (walked && CollectAnimation(chunks, &anim)) {
            // The size and plays are set before decoding and cleared again on failure.
            out->width = anim.width;
            out->height = anim.height;
            out->plays = anim.plays;
            ok = anim.hasActl ? DecodeFrames(anim, out) : DecodeStill(data, size, out);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) *out = PngImage();
    return ok;
}

}  // namespace WUI
