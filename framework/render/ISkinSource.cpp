/*
 * Keeps the registered source in one file-local pointer; setting replaces it.
 */
#include "render/ISkinSource.h"

namespace WUI {

namespace {

ISkinSource* g_source = nullptr;

}  // namespace

void SetSkinSource(ISkinSource* source)
{
    g_source = source;
}

ISkinSource* GetSkinSource()
{
    return g_source;
}

}  // namespace WUI
