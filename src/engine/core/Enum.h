// Frostpath engine: names of enumeration members, for content files, saved records and the state dump.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace fp {

// Turns enumeration values into their names and back through a table of value and name pairs that
// each enumeration supplies by specialising EnumTraits. FP_ENUM_NAMES writes that specialisation:
// its preprocessor helpers count the listed members, pick the expander for that count and emit one
// EnumMember per member. The lookup functions accept only enumerations that have such a table and
// scan it from the front, so the listed order decides between members of equal value. The tables
// the macro makes are constant and static, so a lookup allocates nothing; only EnumToString builds
// a string.
template <class E>
struct EnumMember {
    E value;
    // A view, not a copy: the text must outlive the table. The macro fills it from a string
    // literal, which lasts for the whole program.
    std::string_view name;
};

// Specialised for every enumeration that appears in content or records (see FP_ENUM_NAMES).
template <class E>
struct EnumTraits {
    // The fallback for an enumeration without a table. It has no Members(), so a specialisation
    // must supply both that function and a true Defined.
    static constexpr bool Defined = false;
};

// Rejects an unlisted enumeration at the call itself, instead of with an error about a missing
// Members() inside the function. The specialisation must be visible before the first use with that
// enumeration.
template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumTraits<E>::Defined;

// The result points into the table, so the caller may keep it as long as the table's text lives.
// When two members share a value, the one listed first gives the name.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (auto& m : EnumTraits<E>::Members())
        if (m.value == value) return m.name;
    // A value can lie outside the listed members, for instance after a cast from a number; the
    // empty view reports that.
    return {};
}

// The match is exact, including case, and takes the bare member name without its enumeration.
// Digits are not parsed, so the number EnumToString writes for an unlisted value does not read
// back here.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (auto& m : EnumTraits<E>::Members())
        if (m.name == name) return m.value;
    // Kept apart from every value, since a member equal to zero is a valid result.
    return std::nullopt;
}

// The member name, or the number itself for a value that has no member.
template <NamedEnum E>
std::string EnumToString(E value) {
    auto n = EnumName(value);
    // The cast is needed because a scoped enumeration does not convert to a number by itself: an
    // unlisted value 7 gives "7".
    return n.empty() ? std::to_string(static_cast<long long>(value)) : std::string(n);
}

} // namespace fp

// Operands of ## are pasted unexpanded, so this helper must only be reached through FP_PP_CAT.
#define FP_PP_CAT_(a, b) a##b
// The extra level expands the arguments first: FP_PP_EACH_ and a count of 3 become FP_PP_EACH_3,
// not a name ending in FP_PP_COUNT.
#define FP_PP_CAT(a, b) FP_PP_CAT_(a, b)
// Yields its 65th argument, whatever stands before or after it.
#define FP_PP_NTH(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, N, ...) N
// The arguments push the descending numbers to the right. With three, the numbers 64 to 4 fill
// places 4 to 64, and 3 lands in the 65th. An empty list still counts as 1, because it forms one
// empty argument.
#define FP_PP_COUNT(...) FP_PP_NTH(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
// Ends the chain without a trailing comma.
#define FP_PP_EACH_1(m, E, x) m(E, x)
// Each step handles the first member and hands the rest to the next lower macro. Separate numbered
// macros are needed because a macro is not expanded again inside its own expansion.
#define FP_PP_EACH_2(m, E, x, ...) m(E, x), FP_PP_EACH_1(m, E, __VA_ARGS__)
#define FP_PP_EACH_3(m, E, x, ...) m(E, x), FP_PP_EACH_2(m, E, __VA_ARGS__)
#define FP_PP_EACH_4(m, E, x, ...) m(E, x), FP_PP_EACH_3(m, E, __VA_ARGS__)
#define FP_PP_EACH_5(m, E, x, ...) m(E, x), FP_PP_EACH_4(m, E, __VA_ARGS__)
#define FP_PP_EACH_6(m, E, x, ...) m(E, x), FP_PP_EACH_5(m, E, __VA_ARGS__)
#define FP_PP_EACH_7(m, E, x, ...) m(E, x), FP_PP_EACH_6(m, E, __VA_ARGS__)
#define FP_PP_EACH_8(m, E, x, ...) m(E, x), FP_PP_EACH_7(m, E, __VA_ARGS__)
#define FP_PP_EACH_9(m, E, x, ...) m(E, x), FP_PP_EACH_8(m, E, __VA_ARGS__)
#define FP_PP_EACH_10(m, E, x, ...) m(E, x), FP_PP_EACH_9(m, E, __VA_ARGS__)
#define FP_PP_EACH_11(m, E, x, ...) m(E, x), FP_PP_EACH_10(m, E, __VA_ARGS__)
#define FP_PP_EACH_12(m, E, x, ...) m(E, x), FP_PP_EACH_11(m, E, __VA_ARGS__)
#define FP_PP_EACH_13(m, E, x, ...) m(E, x), FP_PP_EACH_12(m, E, __VA_ARGS__)
#define FP_PP_EACH_14(m, E, x, ...) m(E, x), FP_PP_EACH_13(m, E, __VA_ARGS__)
#define FP_PP_EACH_15(m, E, x, ...) m(E, x), FP_PP_EACH_14(m, E, __VA_ARGS__)
#define FP_PP_EACH_16(m, E, x, ...) m(E, x), FP_PP_EACH_15(m, E, __VA_ARGS__)
#define FP_PP_EACH_17(m, E, x, ...) m(E, x), FP_PP_EACH_16(m, E, __VA_ARGS__)
#define FP_PP_EACH_18(m, E, x, ...) m(E, x), FP_PP_EACH_17(m, E, __VA_ARGS__)
#define FP_PP_EACH_19(m, E, x, ...) m(E, x), FP_PP_EACH_18(m, E, __VA_ARGS__)
#define FP_PP_EACH_20(m, E, x, ...) m(E, x), FP_PP_EACH_19(m, E, __VA_ARGS__)
#define FP_PP_EACH_21(m, E, x, ...) m(E, x), FP_PP_EACH_20(m, E, __VA_ARGS__)
#define FP_PP_EACH_22(m, E, x, ...) m(E, x), FP_PP_EACH_21(m, E, __VA_ARGS__)
#define FP_PP_EACH_23(m, E, x, ...) m(E, x), FP_PP_EACH_22(m, E, __VA_ARGS__)
#define FP_PP_EACH_24(m, E, x, ...) m(E, x), FP_PP_EACH_23(m, E, __VA_ARGS__)
#define FP_PP_EACH_25(m, E, x, ...) m(E, x), FP_PP_EACH_24(m, E, __VA_ARGS__)
#define FP_PP_EACH_26(m, E, x, ...) m(E, x), FP_PP_EACH_25(m, E, __VA_ARGS__)
#define FP_PP_EACH_27(m, E, x, ...) m(E, x), FP_PP_EACH_26(m, E, __VA_ARGS__)
#define FP_PP_EACH_28(m, E, x, ...) m(E, x), FP_PP_EACH_27(m, E, __VA_ARGS__)
#define FP_PP_EACH_29(m, E, x, ...) m(E, x), FP_PP_EACH_28(m, E, __VA_ARGS__)
#define FP_PP_EACH_30(m, E, x, ...) m(E, x), FP_PP_EACH_29(m, E, __VA_ARGS__)
#define FP_PP_EACH_31(m, E, x, ...) m(E, x), FP_PP_EACH_30(m, E, __VA_ARGS__)
#define FP_PP_EACH_32(m, E, x, ...) m(E, x), FP_PP_EACH_31(m, E, __VA_ARGS__)
#define FP_PP_EACH_33(m, E, x, ...) m(E, x), FP_PP_EACH_32(m, E, __VA_ARGS__)
#define FP_PP_EACH_34(m, E, x, ...) m(E, x), FP_PP_EACH_33(m, E, __VA_ARGS__)
#define FP_PP_EACH_35(m, E, x, ...) m(E, x), FP_PP_EACH_34(m, E, __VA_ARGS__)
#define FP_PP_EACH_36(m, E, x, ...) m(E, x), FP_PP_EACH_35(m, E, __VA_ARGS__)
#define FP_PP_EACH_37(m, E, x, ...) m(E, x), FP_PP_EACH_36(m, E, __VA_ARGS__)
#define FP_PP_EACH_38(m, E, x, ...) m(E, x), FP_PP_EACH_37(m, E, __VA_ARGS__)
#define FP_PP_EACH_39(m, E, x, ...) m(E, x), FP_PP_EACH_38(m, E, __VA_ARGS__)
#define FP_PP_EACH_40(m, E, x, ...) m(E, x), FP_PP_EACH_39(m, E, __VA_ARGS__)
#define FP_PP_EACH_41(m, E, x, ...) m(E, x), FP_PP_EACH_40(m, E, __VA_ARGS__)
#define FP_PP_EACH_42(m, E, x, ...) m(E, x), FP_PP_EACH_41(m, E, __VA_ARGS__)
#define FP_PP_EACH_43(m, E, x, ...) m(E, x), FP_PP_EACH_42(m, E, __VA_ARGS__)
#define FP_PP_EACH_44(m, E, x, ...) m(E, x), FP_PP_EACH_43(m, E, __VA_ARGS__)
#define FP_PP_EACH_45(m, E, x, ...) m(E, x), FP_PP_EACH_44(m, E, __VA_ARGS__)
#define FP_PP_EACH_46(m, E, x, ...) m(E, x), FP_PP_EACH_45(m, E, __VA_ARGS__)
#define FP_PP_EACH_47(m, E, x, ...) m(E, x), FP_PP_EACH_46(m, E, __VA_ARGS__)
#define FP_PP_EACH_48(m, E, x, ...) m(E, x), FP_PP_EACH_47(m, E, __VA_ARGS__)
#define FP_PP_EACH_49(m, E, x, ...) m(E, x), FP_PP_EACH_48(m, E, __VA_ARGS__)
#define FP_PP_EACH_50(m, E, x, ...) m(E, x), FP_PP_EACH_49(m, E, __VA_ARGS__)
#define FP_PP_EACH_51(m, E, x, ...) m(E, x), FP_PP_EACH_50(m, E, __VA_ARGS__)
#define FP_PP_EACH_52(m, E, x, ...) m(E, x), FP_PP_EACH_51(m, E, __VA_ARGS__)
#define FP_PP_EACH_53(m, E, x, ...) m(E, x), FP_PP_EACH_52(m, E, __VA_ARGS__)
#define FP_PP_EACH_54(m, E, x, ...) m(E, x), FP_PP_EACH_53(m, E, __VA_ARGS__)
#define FP_PP_EACH_55(m, E, x, ...) m(E, x), FP_PP_EACH_54(m, E, __VA_ARGS__)
#define FP_PP_EACH_56(m, E, x, ...) m(E, x), FP_PP_EACH_55(m, E, __VA_ARGS__)
#define FP_PP_EACH_57(m, E, x, ...) m(E, x), FP_PP_EACH_56(m, E, __VA_ARGS__)
#define FP_PP_EACH_58(m, E, x, ...) m(E, x), FP_PP_EACH_57(m, E, __VA_ARGS__)
#define FP_PP_EACH_59(m, E, x, ...) m(E, x), FP_PP_EACH_58(m, E, __VA_ARGS__)
#define FP_PP_EACH_60(m, E, x, ...) m(E, x), FP_PP_EACH_59(m, E, __VA_ARGS__)
#define FP_PP_EACH_61(m, E, x, ...) m(E, x), FP_PP_EACH_60(m, E, __VA_ARGS__)
#define FP_PP_EACH_62(m, E, x, ...) m(E, x), FP_PP_EACH_61(m, E, __VA_ARGS__)
#define FP_PP_EACH_63(m, E, x, ...) m(E, x), FP_PP_EACH_62(m, E, __VA_ARGS__)
// The longest chain; raising the limit means extending these macros, FP_PP_NTH and the numbers in
// FP_PP_COUNT together.
#define FP_PP_EACH_64(m, E, x, ...) m(E, x), FP_PP_EACH_63(m, E, __VA_ARGS__)
#define FP_PP_EACH(m, E, ...) FP_PP_CAT(FP_PP_EACH_, FP_PP_COUNT(__VA_ARGS__))(m, E, __VA_ARGS__)
// With NeedType and Energy this gives the value NeedType::Energy and the text "Energy". Members
// are therefore listed unqualified, and renaming one also changes the text that lookups match.
#define FP_PP_ENUM_MEMBER(E, x) ::fp::EnumMember<E>{E::x, #x}

// Declares the member names of an enumeration (up to 64 members; larger ones specialise EnumTraits by hand):
//   FP_ENUM_NAMES(NeedType, Temperature, Energy, Thirst, Hunger)
// Use at namespace scope, outside any namespace.
#define FP_ENUM_NAMES(E, ...)                                                        \
    template <>                                                                       \
    struct fp::EnumTraits<E> {                                                        \
        static constexpr bool Defined = true;                                         \
        static std::span<const ::fp::EnumMember<E>> Members() {                       \
            static constexpr ::fp::EnumMember<E> members[] = {FP_PP_EACH(FP_PP_ENUM_MEMBER, E, __VA_ARGS__)}; \
            return members;                                                           \
        }                                                                             \
    };
