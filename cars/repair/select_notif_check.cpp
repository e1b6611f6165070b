/*
 * Decides a badge from the combined wishes of its sources. A source's raise runs the aggregator's
 * Select, which asks the filters first and then looks for a live source that wants the badge; one
 * is enough. SelectNotifCheck switches an object and SelectNotifCheckEvent invokes events, while
 * NotifSources keeps the entries for both.
 */
#include "cars/repair/select_notif_check.hpp"

#include <algorithm>

namespace game {
namespace notif_detail {

// Adding decides nothing by itself: the badge keeps its state until the next raise or Select call.
void NotifSources::Add(INotifCheck* notif, Where where, std::function<void()> onCheck) {
    if (!notif) return;
    Entry entry;
    entry.source = notif;
    // A source that is no Lifetime can't be tracked and counts as alive, so it must be removed
    // before it is destroyed.
    if (const auto* life = dynamic_cast<const engine::Lifetime*>(notif)) {
        entry.life = life->LifeToken();
        entry.tracked = true;
    }
    entry.subscription = notif->NotifCheck().Subscribe(std::move(onCheck), entry.life);
    _entries.push_back(std::move(entry));
    if (where) _where.push_back(std::move(where));
}

void NotifSources::Remove(INotifCheck* notif) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.source == notif; });
    if (it == _entries.end()) return;
    // A source that has ended took its event with it; the subscription knows.
    it->subscription.Reset();
    _entries.erase(it);
}

bool NotifSources::Passes(engine::Object* owner) const {
    // Every filter of the chain runs; the last one decides.
    bool result = true;
    for (const Where& where : _where) result = where(owner);
    return result;
}

bool NotifSources::AnyNotif() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return e.Alive() && e.source->IsNotif(); });
}

}  // namespace notif_detail

void SelectNotifCheck::Subscribe(INotifCheck* notif, notif_detail::Where where) {
    // The callback holds this object's address, so the aggregator must stay in place while
    // subscribed.
    _notifs.Add(notif, std::move(where), [this] { Select(); });
}

void SelectNotifCheck::Remove(INotifCheck* notif) { _notifs.Remove(notif); }

void SelectNotifCheck::Select() {
    if (!_notifs.Passes(owner.Get())) return;
    engine::GameObject* badge = notification.Get();
    if (!badge) return;
    badge->SetActive(false);
    if (_notifs.AnyNotif()) badge->SetActive(true);
}

void SelectNotifCheckEvent::Subscribe(INotifCheck* notif, notif_detail::Where where) {
    _notifs.Add(notif, std::move(where), [this] { Select(); });
}

void SelectNotifCheckEvent::Remove(INotifCheck* notif) { _notifs.Remove(notif); }

void SelectNotifCheckEvent::Select() {
    if (!_notifs.Passes(owner.Get())) return;
    // Goes first each time, so listeners can reset before TrueNotification applies the lit state.
    FalseNotification.Invoke();
    if (_notifs.AnyNotif()) TrueNotification.Invoke();
}

}  // namespace game
