/*
 * Loads the C math library by its Linux name and checks that a missing library and a missing
 * function are told apart: IsLoaded answers for the library, Address for the function.
 */
#include "foundation/DllFunction.h"

#include <gtest/gtest.h>

TEST(DllFunction, FindsPresentFunctionsAndAnswersNullForMissingOnes)
{
    DllFunction cosine("libm.so.6", "cos");
    ASSERT_TRUE(cosine.IsLoaded());
    auto cosFunction = cosine.As<double (*)(double)>();
    ASSERT_NE(cosFunction, nullptr);
    EXPECT_DOUBLE_EQ(cosFunction(0.0), 1.0);

    DllFunction missingFunction("libm.so.6", "NoSuchFunctionHere");
    EXPECT_TRUE(missingFunction.IsLoaded());
    EXPECT_EQ(missingFunction.Address(), nullptr);

    DllFunction missingLibrary("libNoSuchLibrary.so.9", "cos");
    EXPECT_FALSE(missingLibrary.IsLoaded());
    EXPECT_EQ(missingLibrary.Address(), nullptr);
}

TEST(DllFunction, HasDllFunction)
{
    EXPECT_TRUE(HasDllFunction("libm.so.6", "sin"));
    // With a null function name the answer depends only on whether the library loads.
    EXPECT_TRUE(HasDllFunction("libm.so.6", nullptr));
    EXPECT_FALSE(HasDllFunction("libm.so.6", "NoSuchFunctionHere"));
    EXPECT_FALSE(HasDllFunction("libNoSuchLibrary.so.9", nullptr));
    EXPECT_FALSE(HasDllFunction(nullptr, nullptr));
}
