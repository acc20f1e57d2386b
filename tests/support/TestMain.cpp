#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The game takes its number format and language from the locale in the environment. Tests pin it
    // so that they read the same on every machine; tests of other cultures set their own.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LC_NUMERIC");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
