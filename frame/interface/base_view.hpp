#pragma once
// The plain window: its title is set in the scene.
#include <string>

#include "engine/reflect/type_description.hpp"
#include "frame/interface/i_windows.hpp"

namespace game {

class BaseView : public IWindows {
public:
    std::string windowTitle;

    std::string WindowTitle() const override { return windowTitle; }

    static void Describe(engine::TypeBuilder<BaseView>& t) { t.Field("windowTitle", &BaseView::windowTitle); }
};

}  // namespace game
