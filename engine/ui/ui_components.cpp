/*
 * Makes the interface components known to ComponentTypes, pairing each C++ type with the name it
 * goes by in scene files. It holds no state of its own; a single function does the registering,
 * and the many includes supply the types it names. A scene that names one of these types depends
 * on this having run first.
 */
#include "engine/ui/ui_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

// A new component needs its header above and a line here. The shared base TextGraphic is left out:
// it has pure virtual functions, so no object can be just that.
void RegisterUiComponents() {
    // The strings are what scene files refer to, so renaming a class should leave its string as it
    // is.
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<CanvasScaler>("CanvasScaler");
    ComponentTypes::Register<CanvasGroup>("CanvasGroup");
    ComponentTypes::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<RawImage>("RawImage");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<RichText>("RichText");
    ComponentTypes::Register<RectMask2D>("RectMask2D");
    ComponentTypes::Register<Mask>("Mask");
    // Listed although Toggle and Slider derive from it, so it can also be used as a component by
    // itself.
    ComponentTypes::Register<Selectable>("Selectable");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<Toggle>("Toggle");
    ComponentTypes::Register<ToggleGroup>("ToggleGroup");
    ComponentTypes::Register<Slider>("Slider");
    ComponentTypes::Register<Scrollbar>("Scrollbar");
    ComponentTypes::Register<ScrollRect>("ScrollRect");
    ComponentTypes::Register<InputField>("InputField");
    ComponentTypes::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentTypes::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentTypes::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentTypes::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentTypes::Register<LayoutElement>("LayoutElement");
    ComponentTypes::Register<EventTrigger>("EventTrigger");
    ComponentTypes::Register<EventSystem>("EventSystem");
}

}  // namespace engine
