#pragma once
// What skins need from the program above this library: new skins by tag and
// images by resource id. The program registers one source while it lives
// (the application object does); without one, no skin can be made from a
// layout and no image loaded by id.
#include "base/TStringT.h"
#include "render/IRenderObj.h"
#include "render/ISkinObj.h"

namespace WUI {

struct ISkinSource {
    // A new skin of the class registered under the tag (one reference, the
    // caller's); null for an unknown tag or when out of memory.
    virtual ISkinObj* CreateSkin(const SStringW& tag) const = 0;
    // The image of a resource id ("TYPE:NAME" or a file); one reference,
    // the caller's; null when it cannot be found or decoded.
    virtual IBitmap* LoadImageById(LPCWSTR id) = 0;

protected:
    ~ISkinSource() = default;
};

// Null removes the source. Registering is not thread-safe: done on the UI
// thread before any skin is made and after the last one.
void SetSkinSource(ISkinSource* source);
// Null while none is registered.
ISkinSource* GetSkinSource();

}  // namespace WUI
