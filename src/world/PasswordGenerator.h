// Frostpath: the safe's code: distinct digits 0 to 8, never starting with 0 (the keypad's 9 is
// a decoy), so a code holds 1 to 9 digits.
#pragma once

#include <vector>

namespace fp {

class PasswordGenerator {
public:
    static constexpr int MinLength = 1;
    static constexpr int MaxLength = 9;

    // A length outside 1..9 is logged and brought inside, as no other code can be drawn.
    static std::vector<int> GeneratePassword(int length);
    // True when `checkedNum` differs from every digit of `password` (the digits drawn so far).
    static bool CheckPreviousNumbers(const std::vector<int>& password, int checkedNum);
};

} // namespace fp
