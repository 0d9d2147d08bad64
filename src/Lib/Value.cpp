/*
 * Gives Value its text access and printed form, and Record its lookup by name. Reads through get()
 * never add a name; set() and the writable operator[] do.
 */
#include "Lib/Value.h"

#include <cmath>
#include <cstdio>

const std::string& Value::text() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string empty;
    return isText() ? std::get<std::string>(v_) : empty;
}

std::string Value::describe() const {
    if (isNothing()) return "nothing";
    if (isBool()) return std::get<bool>(v_) ? "true" : "false";
    if (isText()) return std::get<std::string>(v_);
    double d = std::get<double>(v_);
    char buf[64];
    // Whole numbers below 1e15 print without a point or exponent: 12.0 gives "12", 0.5 gives "0.5"
    // and 1e15 gives "1e+15".
    if (std::floor(d) == d && std::fabs(d) < 1e15) snprintf(buf, sizeof buf, "%.0f", d);
    else snprintf(buf, sizeof buf, "%.14g", d);
    return buf;
}

const Value& Record::get(std::string_view key) const {
    static const Value nothing;
    auto it = values_.find(key);
    return it == values_.end() ? nothing : it->second;
}

void Record::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
}

Value& Record::operator[](std::string_view key) {
    auto it = values_.find(key);
    // Even a plain read through this operator leaves an entry holding nothing behind.
    if (it == values_.end()) it = values_.emplace(std::string(key), Value()).first;
    return it->second;
}

// A name stored with nothing counts as absent here, though all() still lists it.
bool Record::has(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isNothing();
}

void Record::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}
