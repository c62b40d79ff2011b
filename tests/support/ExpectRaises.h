// Checks that an action raises exactly exception class E with `message`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

template <class E>
void ExpectRaises(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "nothing raised, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(typeid(e), typeid(E)) << "raised a subclass of the expected class";
        EXPECT_EQ(e.Message(), message);
    }
}
