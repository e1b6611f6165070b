/*
 * Carries out calls that are wired as data: a target object, a method name and at most one
 * argument. Invoke picks the argument by its stored kind, then delivers it through MessageRegistry
 * to one component or to the components of a game object. The codec reads and writes the same call
 * as JSON, where the kind is not spelled out but follows from which key is present.
 */
#include "engine/ui/ui_event.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/message_registry.hpp"

namespace engine {

void PersistentCall::Invoke(const std::any& dynamicArgument) const {
    Object* t = target.Get();
    if (!t) return;  // the target was destroyed (or never wired): nothing to call
    // Stays empty for a call without an argument.
    std::any arg;
    switch (argument) {
        case Argument::None:
            break;
        case Argument::Dynamic:
            arg = dynamicArgument;
            break;
        case Argument::Int:
            arg = intArgument;
            break;
        case Argument::Float:
            arg = floatArgument;
            break;
        case Argument::String:
            arg = stringArgument;
            break;
        case Argument::Bool:
            arg = boolArgument;
            break;
        case Argument::Object: {
            Object* o = objectArgument.Get();
            // A component is replaced by its game object, so the handler gets a GameObject*
            // whichever was wired; it is null when the reference leads to neither.
            GameObject* go = dynamic_cast<GameObject*>(o);
            if (!go)
                if (auto* c = dynamic_cast<Component*>(o)) go = &c->GetGameObject();
            arg = go;
            break;
        }
    }
    if (auto* c = dynamic_cast<Component*>(t)) {
        if (!MessageRegistry::Deliver(*c, method, arg))
            LogError("Interface event: '{}' has no handler '{}'", c->Name(), method);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(t);
    if (!go) return;
    // Handled here because it acts on the game object itself, not on one of its components.
    if (method == "SetActive") {
        // The pointer form of any_cast gives null for a wrong or missing type instead of throwing.
        if (const bool* b = std::any_cast<bool>(&arg))
            go->SetActive(*b);
        else
            LogError("Interface event: SetActive on '{}' needs a bool argument", go->Name());
        return;
    }
    // One component with a handler is enough; the error is for when none has it.
    bool any = false;
    for (const auto& comp : go->Components())
        if (!comp->IsDestroyPending() && MessageRegistry::Deliver(*comp, method, arg)) any = true;
    if (!any) LogError("Interface event: no component of '{}' has a handler '{}'", go->Name(), method);
}

bool FieldCodec<PersistentCall>::Read(PersistentCall& out, const Json& in, ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error("a persistent call is an object with \"target\" and \"method\"");
        return false;
    }
    if (auto it = in.find("target"); it != in.end()) {
        auto scope = ctx.EnterMember("target");
        FieldCodec<Handle<Object>>::Read(out.target, *it, ctx);
    }
    if (auto it = in.find("method"); it != in.end()) {
        auto scope = ctx.EnterMember("method");
        FieldCodec<std::string>::Read(out.method, *it, ctx);
    }
    // Reported without returning, so the argument keys are still read.
    if (out.method.empty()) ctx.Error("a persistent call needs a \"method\"");
    using A = PersistentCall::Argument;
    // Later keys win: with "dynamic" true and "int" 3 the kind ends as Int, and a readable "bool"
    // would replace that. An int, float, string or bool that fails to read leaves the kind chosen
    // before it.
    out.argument = A::None;
    if (in.value("dynamic", false)) out.argument = A::Dynamic;
    if (auto it = in.find("int"); it != in.end()) {
        auto scope = ctx.EnterMember("int");
        if (FieldCodec<int>::Read(out.intArgument, *it, ctx)) out.argument = A::Int;
    }
    if (auto it = in.find("float"); it != in.end()) {
        auto scope = ctx.EnterMember("float");
        if (FieldCodec<float>::Read(out.floatArgument, *it, ctx)) out.argument = A::Float;
    }
    if (auto it = in.find("string"); it != in.end()) {
        auto scope = ctx.EnterMember("string");
        if (FieldCodec<std::string>::Read(out.stringArgument, *it, ctx)) out.argument = A::String;
    }
    if (auto it = in.find("bool"); it != in.end()) {
        auto scope = ctx.EnterMember("bool");
        if (FieldCodec<bool>::Read(out.boolArgument, *it, ctx)) out.argument = A::Bool;
    }
    if (auto it = in.find("object"); it != in.end()) {
        auto scope = ctx.EnterMember("object");
        FieldCodec<Handle<Object>>::Read(out.objectArgument, *it, ctx);
        out.argument = A::Object;
    }
    return true;
}

Json FieldCodec<PersistentCall>::Write(const PersistentCall& value, WriteContext& ctx) {
    Json out = Json::object();
    out["target"] = FieldCodec<Handle<Object>>::Write(value.target, ctx);
    out["method"] = value.method;
    using A = PersistentCall::Argument;
    // Writes just the key of the current kind; None writes no key, which Read turns back into
    // None.
    switch (value.argument) {
        case A::None:
            break;
        case A::Dynamic:
            out["dynamic"] = true;
            break;
        case A::Int:
            out["int"] = value.intArgument;
            break;
        case A::Float:
            out["float"] = FieldCodec<float>::Write(value.floatArgument, ctx);
            break;
        case A::String:
            out["string"] = value.stringArgument;
            break;
        case A::Bool:
            out["bool"] = value.boolArgument;
            break;
        case A::Object:
            out["object"] = FieldCodec<Handle<Object>>::Write(value.objectArgument, ctx);
            break;
    }
    return out;
}

}  // namespace engine
