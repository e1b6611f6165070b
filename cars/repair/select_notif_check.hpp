#pragma once
// Badges that light while any of their sources wants them: the repair
// window's bolt badge, the order board's and the lifts' badges. A source is
// anything implementing INotifCheck; an aggregator listens to each source's
// NotifCheck and re-decides on every raise.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/object.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/ui_event.hpp"

namespace game {

/// A badge source.
class INotifCheck {
public:
    virtual ~INotifCheck() = default;
    /// Raised when the badge state may have changed.
    virtual engine::Event<>& NotifCheck() = 0;
    /// The source wants its badge shown.
    virtual bool IsNotif() const = 0;
};

namespace notif_detail {

/// A filter asked with the aggregator's owner before each decision.
using Where = std::function<bool(engine::Object* owner)>;

/// What the two aggregators share: the sources, their subscriptions and the filter chain.
class NotifSources {
public:
    NotifSources() = default;
    // Subscriptions call back into this object: it is never copied with them.
    NotifSources(const NotifSources&) {}
    NotifSources& operator=(const NotifSources&) { return *this; }

    /// Adds the source (a null one is ignored); `onCheck` runs on each of its NotifCheck raises.
    void Add(INotifCheck* notif, Where where, std::function<void()> onCheck);
    /// Unsubscribes and forgets the source when it is in the list.
    void Remove(INotifCheck* notif);
    /// False when a filter is set and the last one answers false for `owner` (every filter runs).
    bool Passes(engine::Object* owner) const;
    /// Some live source has IsNotif true. Sources whose object has ended are skipped.
    bool AnyNotif() const;
    int Count() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        INotifCheck* source = nullptr;
        /// Set when the source is a Lifetime (every component is): the source is
        /// skipped once it ends, so a destroyed lift never answers.
        std::weak_ptr<void> life;
        bool tracked = false;
        engine::Subscription subscription;

        bool Alive() const { return !tracked || !life.expired(); }
    };
    std::vector<Entry> _entries;
    std::vector<Where> _where;
};

}  // namespace notif_detail

/// Shows `notification` while any source wants it.
class SelectNotifCheck {
public:
    /// The badge.
    engine::Handle<engine::GameObject> notification;
    /// Handed to the filters.
    engine::Handle<engine::Object> owner;

    void Subscribe(INotifCheck* notif, notif_detail::Where where = {});
    void Remove(INotifCheck* notif);
    /// Unless the filter refuses: hides the badge, then shows it when any source wants it.
    void Select();
    int SourceCount() const { return _notifs.Count(); }

    static void Describe(engine::TypeBuilder<SelectNotifCheck>& t) {
        t.Field("notification", &SelectNotifCheck::notification);
    }

private:
    notif_detail::NotifSources _notifs;
};

/// Raises FalseNotification, then TrueNotification when any source wants the badge.
class SelectNotifCheckEvent {
public:
    engine::UiEvent<> TrueNotification;
    engine::UiEvent<> FalseNotification;
    engine::Handle<engine::Object> owner;

    void Subscribe(INotifCheck* notif, notif_detail::Where where = {});
    void Remove(INotifCheck* notif);
    void Select();
    int SourceCount() const { return _notifs.Count(); }

    static void Describe(engine::TypeBuilder<SelectNotifCheckEvent>& t) {
        t.Field("TrueNotification", &SelectNotifCheckEvent::TrueNotification);
        t.Field("FalseNotification", &SelectNotifCheckEvent::FalseNotification);
    }

private:
    notif_detail::NotifSources _notifs;
};

}  // namespace game
