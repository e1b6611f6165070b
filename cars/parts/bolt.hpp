#pragma once
// One bolt of one car part: its model, its marker and the animator that plays
// the unscrew. The part gives each bolt its index (DetailView::Init).
#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"
#include "frame/interface/i_target.hpp"

namespace game {

class Bolt final : public ITarget {
public:
    static constexpr const char* kUnscrewState = "Bolt Unscrew";
    static constexpr const char* kUnscrewTrigger = "Unscrew";
    /// Game seconds the bolt stays busy after the unscrew animation has ended.
    static constexpr double kSettleSeconds = 0.5;

    engine::Handle<engine::GameObject> boltView;
    engine::Handle<engine::GameObject> NotivicationView;
    engine::Handle<engine::Animator> animator;
    /// An unscrew animation is running; bolt mode is not left while any bolt has it.
    bool isAnim = false;

    int GetId() const { return _id; }
    void SetId(int id) { _id = id; }

    /// Shows or hides the bolt model (back at its rest position), always shows
    /// the marker, and lets the bolt be pointed at only while shown.
    void SetActive(bool isSet);
    /// Ends after the clip of the "Bolt Unscrew" state has played; isAnim stays
    /// set until the animation's end event has settled.
    engine::Task<void> PlayUnscrewAnimation();
    /// For animation bindings.
    void PlayUnScrew();
    /// The end event of the unscrew animation.
    void OnUnscrewFinished();

    static void Describe(engine::TypeBuilder<Bolt>& t) {
        t.Base<ITarget>();
        t.Field("boltView", &Bolt::boltView);
        t.Field("NotivicationView", &Bolt::NotivicationView);
        t.Field("animator", &Bolt::animator);
        t.Field("Id", &Bolt::_id);
        t.Field("isAnim", &Bolt::isAnim);
    }

private:
    engine::Task<void> SettleAfterUnscrew();
    int _id = 0;
};

}  // namespace game
