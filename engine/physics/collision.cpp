/*
 * Looks up a contact by index; a bad index is logged and answered with an empty contact.
 */
#include "engine/physics/collision.hpp"

#include "engine/base/log.hpp"

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    // Static because a reference to it is returned.
    static const ContactPoint kNone;
    if (index < 0 || index >= ContactCount()) {
        LogError("Collision.GetContact({}) with {} contacts", index, ContactCount());
        return kNone;
    }
    return contacts[std::size_t(index)];
}

}  // namespace engine
