#pragma once
// A listener of the event bus: a receiver and one of its member functions. Two callbacks bound separately
// from the same receiver and handler are equal, which is what removal matches on.
//
// Handlers may take the whole parameter, nothing, or one message record:
//   void OnChangeMoney();
//   void OnEvent(const Observer::EventParam& param);
//   void OnBuyItem(const MessageBuyItem& message);  // the post must carry a MessageBuyItem
// Bind them with EventCallback::Bind<&Shop::OnBuyItem>(this).
//
// When the receiver is a world object or component, the callback also watches its lifetime: a receiver
// destroyed without removing itself is skipped (and dropped by the bus) instead of being called dead.
#include <cassert>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "core/EventParam.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"

namespace Observer {

namespace detail {

template <class C, class... Args>
struct HandlerShape {
    using Class = C;
    using Argument = void;
};
template <class C, class Arg>
struct HandlerShape<C, Arg> {
    using Class = C;
    using Argument = std::remove_cvref_t<Arg>;
};

template <class Method>
struct HandlerTraits;
template <class C, class... Args>
struct HandlerTraits<void (C::*)(Args...)> : HandlerShape<C, Args...> {};
template <class C, class... Args>
struct HandlerTraits<void (C::*)(Args...) const> : HandlerShape<const C, Args...> {};
template <class C, class... Args>
struct HandlerTraits<void (C::*)(Args...) noexcept> : HandlerShape<C, Args...> {};
template <class C, class... Args>
struct HandlerTraits<void (C::*)(Args...) const noexcept> : HandlerShape<const C, Args...> {};

template <class Message>
constexpr const char* MessageName() {
    return std::is_same_v<Message, MessageBuyItem> ? "MessageBuyItem" : "MessageUpdateMission";
}

// One address per handler: the identity two separately made callbacks compare by.
template <auto Handler>
struct HandlerTag {
    static inline char id = 0;
};

}  // namespace detail

class EventCallback {
public:
    template <auto Handler, class R>
    static EventCallback Bind(R* receiver) {
        using Traits = detail::HandlerTraits<decltype(Handler)>;
        using Class = typename Traits::Class;
        using Argument = typename Traits::Argument;
        static_assert(std::is_convertible_v<R*, Class*>, "the handler is not a member of the receiver");
        static_assert(std::is_void_v<Argument> || std::is_same_v<Argument, EventParam> ||
                          std::is_same_v<Argument, MessageBuyItem> ||
                          std::is_same_v<Argument, MessageUpdateMission>,
                      "a handler takes nothing, the EventParam or one message record");
        assert(receiver != nullptr);
        EventCallback callback;
        Class* target = receiver;
        callback.receiver = const_cast<std::remove_const_t<Class>*>(target);
        callback.handler = &detail::HandlerTag<Handler>::id;
        callback.invoke = [](void* self, const EventParam& param) {
            Class* object = static_cast<Class*>(self);
            if constexpr (std::is_void_v<Argument>) {
                (void)param;
                (object->*Handler)();
            } else if constexpr (std::is_same_v<Argument, EventParam>) {
                (object->*Handler)(param);
            } else {
                const Argument* message = std::get_if<Argument>(&param);
                if (message == nullptr) {
                    // A poster/listener mismatch is a programming fault; skipping keeps the game going.
                    Log::Error("[events] a handler reading {} was posted another parameter; not called",
                               detail::MessageName<Argument>());
                    return;
                }
                (object->*Handler)(*message);
            }
        };
        if constexpr (std::derived_from<R, Object>) callback.life = receiver->lifetime();
        return callback;
    }

    void operator()(const EventParam& param) const { invoke(receiver, param); }
    // False once a receiver that is a world object or component has been destroyed.
    bool Alive() const { return !life || life->alive; }
    const void* Receiver() const { return receiver; }

    bool operator==(const EventCallback& other) const {
        return receiver == other.receiver && handler == other.handler;
    }

private:
    EventCallback() = default;

    void* receiver = nullptr;
    const void* handler = nullptr;
    void (*invoke)(void*, const EventParam&) = nullptr;
    std::shared_ptr<Lifetime> life;
};

}  // namespace Observer
