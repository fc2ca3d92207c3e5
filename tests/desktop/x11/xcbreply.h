// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>

// An xcb reply, freed when it goes out of scope.
template <typename T> struct XcbReply
{
    T *value;
    explicit XcbReply(T *v) : value(v) {}
    ~XcbReply() { std::free(value); }
    XcbReply(const XcbReply &) = delete;
    XcbReply &operator=(const XcbReply &) = delete;
    T *operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};
