/*
 * Registers the tags of every control and item-view family with the window factory manager, one
 * family after another, and reports whether every family was added.
 */
#include "itemviews/FrameworkTags.h"

#include "controls/ActiveXControls.h"
#include "controls/CommonControls.h"
#include "controls/DragControls.h"
#include "controls/EditControls.h"
#include "controls/HostElements.h"
#include "controls/InputControls.h"
#include "controls/PanelFactories.h"
#include "controls/TabControls.h"
#include "core/SWindowFactoryMgr.h"
#include "itemviews/GridViews.h"
#include "itemviews/ItemViewFactories.h"

namespace WUI {

bool AddFrameworkTags()
{
    const FnRegisterFactories families[] = {
        &RegisterCommonControls,  &RegisterPanelFactories, &RegisterHostElements, &RegisterInputControls,
        &RegisterEditControls,    &RegisterItemViews,      &RegisterGridViews,    &RegisterDragControls,
        &RegisterActiveXControls, &RegisterTabControls,
    };
    bool all = true;
    // The call comes before && so that a failed family does not stop the ones after it from being
    // added.
    for (FnRegisterFactories family : families) all = SWindowFactoryMgr::AddStandardFactories(family) && all;
    return all;
}

}  // namespace WUI
