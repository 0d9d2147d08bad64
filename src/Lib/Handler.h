#pragma once
// Handler(object, method): a callback that calls the method on the object
// with the callback's arguments. The object is held weakly: once it is
// gone, the callback does nothing (and answers a default value).

#include <memory>
#include <type_traits>

template <class T, class R, class... Args>
auto Handler(const std::shared_ptr<T>& object, R (T::*method)(Args...)) {
    std::weak_ptr<T> weak = object;
    return [weak, method](Args... args) -> R {
        if (auto o = weak.lock()) return ((*o).*method)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}
