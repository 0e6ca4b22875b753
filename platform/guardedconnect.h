#pragma once

#include "application.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Qt leaves an exception thrown through signal delivery undefined, and a
// signal emitted by a direct call (QAction::trigger, a timer, a model) never
// passes TApplication::notify. A guarded connection catches at the slot and
// hands the error to the one error handler; the program goes on.
namespace GuardedConnectDetail {

// How many of the leading arguments the slot takes, as Qt's connect allows a
// slot to take fewer arguments than the signal carries.
template <typename Slot, typename Tuple, std::size_t Count>
constexpr bool TakesLeading()
{
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<Slot &, std::tuple_element_t<I, Tuple>...>;
    }(std::make_index_sequence<Count>());
}

template <typename Slot, typename Tuple, std::size_t Count = std::tuple_size_v<Tuple>>
constexpr std::size_t LeadingCount()
{
    if constexpr (TakesLeading<Slot, Tuple, Count>()) {
        return Count;
    } else if constexpr (Count == 0) {
        static_assert(Count != 0, "the slot cannot be called with the signal's arguments");
        return 0;
    } else {
        return LeadingCount<Slot, Tuple, Count - 1>();
    }
}

template <typename Slot, typename... Args>
void CallSlot(Slot &slot, Args &&...args)
{
    using Tuple = std::tuple<Args &&...>;
    constexpr std::size_t count = LeadingCount<Slot, Tuple>();
    Tuple all(std::forward<Args>(args)...);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::invoke(slot, std::get<I>(std::move(all))...);
    }(std::make_index_sequence<count>());
}

template <typename Slot>
auto Guarded(Slot slot)
{
    return [slot = std::move(slot)](const auto &...args) mutable {
        try {
            CallSlot(slot, args...);
        } catch (const std::exception &error) {
            TApplication::ReportError(error);
        } catch (...) {
            TApplication::ReportUnknownError();
        }
    };
}

} // namespace GuardedConnectDetail

// Connects a signal to a function object, run in the context object's thread
// and disconnected when the context is destroyed.
template <typename Sender, typename Signal, typename Functor>
    requires(!std::is_member_function_pointer_v<Functor>)
QMetaObject::Connection GuardedConnect(const Sender *sender, Signal signal, const QObject *context,
                                       Functor functor, Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, GuardedConnectDetail::Guarded(std::move(functor)), type);
}

// Connects a signal to a member function of the receiver.
template <typename Sender, typename Signal, typename Receiver, typename Class, typename Method>
    requires std::is_base_of_v<Class, Receiver>
QMetaObject::Connection GuardedConnect(const Sender *sender, Signal signal, Receiver *receiver,
                                       Method Class::*slot, Qt::ConnectionType type = Qt::AutoConnection)
{
    auto call = [receiver, slot](auto &&...args) -> decltype(std::invoke(slot, receiver, args...)) {
        return std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
    };
    return QObject::connect(sender, signal, receiver, GuardedConnectDetail::Guarded(std::move(call)), type);
}
