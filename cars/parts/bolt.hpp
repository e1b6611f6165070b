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
    /// Game seconds the animator may take to reach the unscrew state before the
    /// bolt is unscrewed without it.
    static constexpr double kStateTimeoutSeconds = 2.0;
    /// Game seconds after the clip's end within which the end event must come;
    /// after that the bolt is released without it.
    static constexpr double kEndEventTimeoutSeconds = 1.0;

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
    /// Releases the bolt when the end event of unscrew number `run` never came.
    engine::Task<void> AwaitEndEvent(unsigned run);
    void ArmEndEventTimeout(unsigned run);
    /// Hides the bolt model and clears isAnim at once.
    void ReleaseWithoutEvent(const char* why);
    int _id = 0;
    /// Counts unscrews, so a late time-out leaves a newer one alone.
    unsigned _unscrewRun = 0;
    bool _endEventSeen = false;
};

}  // namespace game
