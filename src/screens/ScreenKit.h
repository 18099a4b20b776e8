#pragma once
#include "gv/Layer.h"
#include "gv/Menu.h"

// The pieces the menu screens share: their centred background and the return button in the
// bottom-left corner.
class ScreenKit {
public:
    // A new scene holding the layer, or an empty scene when the layer could not be made.
    static gv::Scene* sceneWith(gv::Layer* layer);
    // The picture at the window's centre, added with the default z-order.
    static void addCentredBackground(gv::Layer* layer, const char* picture);
    // A menu at (0, 0) holding "RQBack.png" with its lower-left corner kReturnMargin from the
    // window's; the item runs `action` when released on it.
    static void addReturnMenu(gv::Layer* layer, gv::MenuCallback action);

    static constexpr const char* kChoosingBackground = "RQPlaceChoosingViewBk.png";
    static constexpr float kReturnMargin = 20;
};
