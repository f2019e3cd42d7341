#pragma once
// Our binding layer over the Lua C API: C++ classes as Lua usertypes.
//
// A usertype is a global class table (static functions called with a dot,
// methods with a colon, "new") plus an instance metatable. Reading a member of
// an instance finds, in order, a function of the class table, then a property
// getter or field; assigning calls the property's setter and is an error for a
// read-only property, a method or an unknown name. Engine objects reach Lua as
// borrowed pointers (never freed by Lua; a null pointer is nil); objects made by
// "new" or returned by value live inside their userdata and are destroyed by
// "__gc". Every self and argument is checked: a wrong type is a Lua error with
// the expected and the actual type, never a cast of the wrong object.
//
// Functions are bound at compile time (Method<&ECSTransform::SetPosX>), so a
// call costs one type check per argument and the call itself.
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ENGINE::LuaBind {

// Header of every bound object's userdata.
struct Box {
    void* object;   // null only while a Lua-owned object is being built
    bool owned;     // the object lives in this userdata and __gc destroys it
    bool anchored;  // borrowed from a Lua-owned object, which its environment keeps alive
};

// Userdata of an object owned by Lua: the header, then the object itself.
template <class T>
struct OwnedBox {
    Box box;
    alignas(T) unsigned char storage[sizeof(T)];
};

// Per-type identity: the address of `key` is the registry key of the type's
// metatable in every state; `name` is the Lua name used in messages.
template <class T>
struct TypeTag {
    static inline const char key = 0;
    static inline const char* name = nullptr;
};

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
constexpr bool kIsString = std::is_same_v<Bare<T>, std::string> || std::is_same_v<Bare<T>, std::string_view> ||
                           std::is_same_v<Bare<T>, const char*> || std::is_same_v<Bare<T>, char*>;

// A class type bound as a usertype (anything that is not a string or a number).
template <class T>
constexpr bool kIsUserType = std::is_class_v<Bare<T>> && !kIsString<T>;

// ---- Non-template helpers (LuaBind.cpp) --------------------------------------------

// Raises "bad argument #idx to 'f' (<expected> expected, got <actual>)", or the
// bad-self form for a method's receiver.
[[noreturn]] void TypeError(lua_State* L, int idx, const char* expected);
// Raises "bad argument #idx to 'f' (<message>)".
[[noreturn]] void ArgError(lua_State* L, int idx, const char* message);
// Lua name of the value at idx: the usertype's name for bound objects, else the Lua type.
const char* TypeNameAt(lua_State* L, int idx);

// The object of the bound userdata at idx whose metatable is the one under key;
// null when the value is anything else.
void* TestObject(lua_State* L, int idx, const void* key);
// As TestObject, but raises a type error naming `name`.
void* CheckObject(lua_State* L, int idx, const void* key, const char* name);
// Pushes a borrowed pointer: nil for null, else a userdata with the type's metatable.
void PushBorrowed(lua_State* L, void* object, const void* key);
// Sets the metatable registered under key on the value on top of the stack.
void SetTypeMetatable(lua_State* L, const void* key);
// A method's borrowed result (on top of the stack) points into its receiver
// (argument 1): an entity into its manager, a shape into its collider. When the
// receiver is owned by Lua, or is itself anchored to such an owner, the result
// keeps that owner alive, so it can never outlive the memory it points into.
void AnchorToReceiver(lua_State* L);

// A number, or a string that converts to one (as luaL_checknumber).
inline double CheckNumber(lua_State* L, int idx)
{
    int isNumber = 0;
    const double value = lua_tonumberx(L, idx, &isNumber);
    if (!isNumber) TypeError(L, idx, "number");
    return value;
}
// A number within [lo, hi], truncated towards zero as Lua 5.1 does.
long long CheckInteger(lua_State* L, int idx, long double lo, long double hi);

// Why a number cannot become a D (inf, NaN, or 1e39 for a float), or null. The
// engine's records never hold a number that is not finite (its JSON reader
// refuses them too), so none gets in from Lua either.
template <class D>
const char* FloatProblem(double value)
{
    // A float's and a double's range compare exactly as doubles; only a wider
    // type needs the long double.
    using Wide = std::conditional_t<(sizeof(D) <= sizeof(double)), double, long double>;
    if (std::fabs(static_cast<Wide>(value)) <= static_cast<Wide>(std::numeric_limits<D>::max())) return nullptr;
    return std::isfinite(value) ? "number out of range" : "number is not finite";
}
template <class D>
D CheckFloat(lua_State* L, int idx)
{
    const double value = CheckNumber(L, idx);
    if (const char* problem = FloatProblem<D>(value)) ArgError(L, idx, problem);
    return static_cast<D>(value);
}
bool CheckBool(lua_State* L, int idx);
std::string_view CheckString(lua_State* L, int idx);

// ---- Values between C++ and Lua ------------------------------------------------------

// Registry key and Lua name of a bound type.
template <class T>
const void* KeyOf()
{
    return &TypeTag<Bare<T>>::key;
}
template <class T>
const char* NameOf()
{
    const char* name = TypeTag<Bare<T>>::name;
    return name ? name : "userdata";
}

template <class T>
T* CheckPointer(lua_State* L, int idx)
{
    return static_cast<T*>(CheckObject(L, idx, KeyOf<T>(), NameOf<T>()));
}

// The receiver (argument 1) of a function registered by Class<T>: every such
// function carries T's metatable as upvalue 1, which saves the registry lookup
// on the hot path of method calls.
template <class T>
T* CheckSelf(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
        const int same = lua_rawequal(L, -1, lua_upvalueindex(1));
        lua_settop(L, -2);
        if (same) return static_cast<T*>(static_cast<Box*>(lua_touserdata(L, 1))->object);
    }
    TypeError(L, 1, NameOf<T>());
}

// Pushes a new T owned by Lua, built in place from `args`.
template <class T, class... A>
T* PushOwned(lua_State* L, A&&... args)
{
    static_assert(alignof(OwnedBox<T>) <= alignof(std::max_align_t), "over-aligned usertype");
    auto* box = static_cast<OwnedBox<T>*>(lua_newuserdata(L, sizeof(OwnedBox<T>)));
    box->box.object = nullptr;
    box->box.owned = false;
    box->box.anchored = false;
    // The metatable first: a Lua error there must not leave a built object
    // without the __gc that would destroy it.
    SetTypeMetatable(L, KeyOf<T>());
    T* object = new (box->storage) T(std::forward<A>(args)...);
    box->box.object = object;
    box->box.owned = true;
    return object;
}

// The range of integer type I that a long long can also hold.
template <class I>
constexpr long double IntegerLow()
{
    return std::max<long double>(std::numeric_limits<I>::lowest(), std::numeric_limits<long long>::lowest());
}
template <class I>
constexpr long double IntegerHigh()
{
    return std::min<long double>(std::numeric_limits<I>::max(), std::numeric_limits<long long>::max());
}

template <class T>
struct IsOptional : std::false_type {
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

// Reads argument idx as a parameter of type P (the bound function's own
// parameter type). References and pointers to bound types refer to the object
// inside the userdata, so a function that modifies its argument modifies it.
template <class P>
decltype(auto) Get(lua_State* L, int idx)
{
    using D = Bare<P>;
    if constexpr (IsOptional<D>::value) {
        // A trailing argument that may be left out (a C++ default argument).
        if (lua_isnoneornil(L, idx)) return D();
        return D(Get<typename D::value_type>(L, idx));
    } else if constexpr (std::is_same_v<D, bool>) {
        return CheckBool(L, idx);
    } else if constexpr (std::is_same_v<D, std::string>) {
        return std::string(CheckString(L, idx));
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return CheckString(L, idx);
    } else if constexpr (std::is_same_v<D, const char*>) {
        return CheckString(L, idx).data();  // Lua strings end with a NUL
    } else if constexpr (std::is_enum_v<D>) {
        using U = std::underlying_type_t<D>;
        return static_cast<D>(CheckInteger(L, idx, IntegerLow<U>(), IntegerHigh<U>()));
    } else if constexpr (std::is_integral_v<D>) {
        return static_cast<D>(CheckInteger(L, idx, IntegerLow<D>(), IntegerHigh<D>()));
    } else if constexpr (std::is_floating_point_v<D>) {
        return CheckFloat<D>(L, idx);
    } else if constexpr (std::is_pointer_v<D>) {
        return CheckPointer<Bare<std::remove_pointer_t<D>>>(L, idx);
    } else {
        static_assert(kIsUserType<D>, "unsupported parameter type");
        return static_cast<D&>(*CheckPointer<D>(L, idx));
    }
}

// True when argument idx would be accepted by Get<P> (for messages that name a property).
template <class P>
bool Accepts(lua_State* L, int idx)
{
    using D = Bare<P>;
    if constexpr (IsOptional<D>::value) {
        return lua_isnoneornil(L, idx) || Accepts<typename D::value_type>(L, idx);
    } else if constexpr (std::is_same_v<D, bool>) {
        return lua_type(L, idx) == LUA_TBOOLEAN;
    } else if constexpr (kIsString<D>) {
        return lua_type(L, idx) == LUA_TSTRING;
    } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
        return lua_isnumber(L, idx) != 0;  // range is checked by Get
    } else if constexpr (std::is_pointer_v<D>) {
        return TestObject(L, idx, KeyOf<std::remove_pointer_t<D>>()) != nullptr;
    } else {
        return TestObject(L, idx, KeyOf<D>()) != nullptr;
    }
}

// A bound value type that holds numbers (a vector) says whether they are all
// finite by an IsFinite(const T&) beside it, found by argument-dependent lookup.
template <class T>
concept HasFiniteTest = requires(const T& value)
{
    {
        IsFinite(value)
        } -> std::convertible_to<bool>;
};

// Why an accepted argument idx cannot be stored as a P, or null: a number that
// is not finite as P, or a value whose numbers are not all finite.
template <class P>
const char* ValueProblem(lua_State* L, int idx)
{
    using D = Bare<P>;
    if constexpr (IsOptional<D>::value) {
        return lua_isnoneornil(L, idx) ? nullptr : ValueProblem<typename D::value_type>(L, idx);
    } else if constexpr (std::is_floating_point_v<D>) {
        return FloatProblem<D>(lua_tonumber(L, idx));
    } else if constexpr (HasFiniteTest<D>) {
        const auto* value = static_cast<const D*>(TestObject(L, idx, KeyOf<D>()));
        return value && !IsFinite(*value) ? "value is not finite" : nullptr;
    } else {
        return nullptr;
    }
}

template <class P>
const char* ExpectedName()
{
    using D = Bare<P>;
    if constexpr (IsOptional<D>::value)
        return ExpectedName<typename D::value_type>();
    else if constexpr (std::is_same_v<D, bool>)
        return "boolean";
    else if constexpr (kIsString<D>)
        return "string";
    else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>)
        return "number";
    else if constexpr (std::is_pointer_v<D>)
        return NameOf<std::remove_pointer_t<D>>();
    else
        return NameOf<D>();
}

// Pushes a result of declared type R: numbers, booleans and strings as Lua
// values; a pointer or reference to a bound type as a borrowed object (nil for
// null); a bound type by value as a copy owned by Lua.
template <class R, class V>
void PushResult(lua_State* L, V&& value)
{
    using D = Bare<R>;
    if constexpr (std::is_same_v<D, bool>) {
        lua_pushboolean(L, value ? 1 : 0);
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    } else if constexpr (std::is_enum_v<D>) {
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::underlying_type_t<D>>(value)));
    } else if constexpr (std::is_arithmetic_v<D>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_pointer_v<D>) {
        using T = Bare<std::remove_pointer_t<D>>;
        PushBorrowed(L, const_cast<T*>(value), KeyOf<T>());
    } else if constexpr (std::is_reference_v<R>) {
        static_assert(kIsUserType<D>, "unsupported result type");
        PushBorrowed(L, const_cast<D*>(&value), KeyOf<D>());
    } else {
        static_assert(kIsUserType<D>, "unsupported result type");
        PushOwned<D>(L, std::forward<V>(value));
    }
}

// ---- Calling bound functions -----------------------------------------------------------

template <class F>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Self = void;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {
};

template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Self = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {
};

// A result that points at a bound object rather than holding a copy.
template <class R>
constexpr bool kIsBorrowedResult = (std::is_pointer_v<R> && kIsUserType<std::remove_pointer_t<R>>) ||
                                   (std::is_reference_v<R> && kIsUserType<R>);

template <class T, auto F, size_t... I>
int Invoke(lua_State* L, std::index_sequence<I...>)
{
    using Sig = Signature<decltype(F)>;
    using R = typename Sig::Result;
    using Args = typename Sig::Args;
    if constexpr (!std::is_void_v<typename Sig::Self>) {
        // A member function (possibly of a base of T): the receiver is argument 1.
        typename Sig::Self* self = CheckSelf<T>(L);
        if constexpr (std::is_void_v<R>) {
            (self->*F)(Get<std::tuple_element_t<I, Args>>(L, int(I) + 2)...);
            return 0;
        } else {
            PushResult<R>(L, (self->*F)(Get<std::tuple_element_t<I, Args>>(L, int(I) + 2)...));
            if constexpr (kIsBorrowedResult<R>) AnchorToReceiver(L);
            return 1;
        }
    } else if constexpr (!std::is_void_v<T>) {
        // A free function whose first parameter is the receiver.
        using First = std::tuple_element_t<0, Args>;
        static_assert(std::is_same_v<Bare<std::remove_pointer_t<First>>, T>, "the receiver must come first");
        auto* self = CheckSelf<T>(L);
        auto&& receiver = [self]() -> decltype(auto) {
            if constexpr (std::is_pointer_v<First>)
                return self;
            else
                return static_cast<T&>(*self);
        }();
        if constexpr (std::is_void_v<R>) {
            F(receiver, Get<std::tuple_element_t<I + 1, Args>>(L, int(I) + 2)...);
            return 0;
        } else {
            PushResult<R>(L, F(receiver, Get<std::tuple_element_t<I + 1, Args>>(L, int(I) + 2)...));
            if constexpr (kIsBorrowedResult<R>) AnchorToReceiver(L);
            return 1;
        }
    } else {
        // A static function: arguments from 1.
        if constexpr (std::is_void_v<R>) {
            F(Get<std::tuple_element_t<I, Args>>(L, int(I) + 1)...);
            return 0;
        } else {
            PushResult<R>(L, F(Get<std::tuple_element_t<I, Args>>(L, int(I) + 1)...));
            return 1;
        }
    }
}

// Turns a C++ exception escaping a bound function into a Lua error with its
// text. Lua's own errors are foreign exceptions and pass through untouched.
template <class Body>
int Guarded(lua_State* L, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (const std::string& text) {
        lua_pushlstring(L, text.data(), text.size());
    } catch (const char* text) {
        lua_pushstring(L, text ? text : "exception");
    }
    return lua_error(L);
}

template <class T, auto F>
constexpr size_t kLuaArgCount = std::tuple_size_v<typename Signature<decltype(F)>::Args> -
                                (!std::is_void_v<T> && std::is_void_v<typename Signature<decltype(F)>::Self> ? 1 : 0);

// The lua_CFunction for F called on a T: a member function of T or of a base,
// or a free function whose first parameter is the T.
template <class T, auto F>
int Method(lua_State* L)
{
    return Guarded(L, [L] { return Invoke<T, F>(L, std::make_index_sequence<kLuaArgCount<T, F>>{}); });
}

// The lua_CFunction for a static or free function F.
template <auto F>
int Function(lua_State* L)
{
    return Guarded(L, [L] { return Invoke<void, F>(L, std::make_index_sequence<kLuaArgCount<void, F>>{}); });
}

// The parameter type of a setter: the last parameter of F.
template <auto F>
using SetterValue = std::tuple_element_t<std::tuple_size_v<typename Signature<decltype(F)>::Args> - 1,
                                         typename Signature<decltype(F)>::Args>;

// Raises "<Type>.<key>: <expected> expected, got <actual>" at the script line
// that assigned; the setter's stack is (self, value, key).
[[noreturn]] void SetterTypeError(lua_State* L, const char* expected);
// Raises "<Type>.<key>: <problem>" at the script line that assigned.
[[noreturn]] void SetterValueError(lua_State* L, const char* problem);

// Checks a value assigned to a property or field before it is stored, so that
// the message names the property instead of an internal function.
template <class P>
void CheckAssigned(lua_State* L)
{
    if (!Accepts<P>(L, 2)) SetterTypeError(L, ExpectedName<P>());
    if (const char* problem = ValueProblem<P>(L, 2)) SetterValueError(L, problem);
}

// A property setter, called from __newindex as set(self, value, key).
template <class T, auto F>
int Setter(lua_State* L)
{
    CheckAssigned<SetterValue<F>>(L);
    return Method<T, F>(L);
}

template <auto Member>
struct FieldTraits;
template <class C, class M, M C::*Member>
struct FieldTraits<Member> {
    using Class = C;
    using Type = M;
};

template <class T, auto Member>
int GetField(lua_State* L)
{
    using FT = FieldTraits<Member>;
    typename FT::Class* self = CheckSelf<T>(L);
    // A copy, also for bound types: a borrowed pointer into the object could
    // outlive it when the object is owned by Lua.
    PushResult<typename FT::Type>(L, self->*Member);
    return 1;
}

template <class T, auto Member>
int SetField(lua_State* L)
{
    using FT = FieldTraits<Member>;
    using M = typename FT::Type;
    CheckAssigned<M>(L);
    typename FT::Class* self = CheckSelf<T>(L);
    return Guarded(L, [&] {
        self->*Member = Get<M>(L, 2);
        return 0;
    });
}

// __gc: destroys objects owned by Lua; borrowed engine objects are left alone.
template <class T>
int Collect(lua_State* L)
{
    // A type Lua cannot destroy (the engine root) is never owned by Lua either.
    if constexpr (std::is_destructible_v<T>) {
        auto* box = static_cast<Box*>(lua_touserdata(L, 1));
        if (box && box->owned) {
            box->owned = false;
            // The object was built as exactly T in this userdata: no virtual dispatch.
            static_cast<T*>(box->object)->T::~T();
        }
    }
    return 0;
}

template <class T>
int Construct(lua_State* L)
{
    return Guarded(L, [L] {
        PushOwned<T>(L);
        return 1;
    });
}

// ---- Registration ------------------------------------------------------------------------

// Builds one usertype. Construct, add members, and let it go out of scope (or
// call Finish) to install the lookup functions; the Lua stack is left as found.
class ClassBuilder {
public:
    enum class Visibility { Global, Hidden };

    ClassBuilder(lua_State* L, const void* key, const char* name, Visibility visibility);
    ~ClassBuilder() { Finish(); }
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    // class.name = fn (methods and static functions alike). Every function is a
    // closure over the instance metatable (see CheckSelf).
    void AddFunction(const char* name, lua_CFunction fn);
    // Instance metatable entry (operators, __gc, __tostring).
    void AddMeta(const char* name, lua_CFunction fn);
    // A property: getter, and setter or null for read-only.
    void AddProperty(const char* name, lua_CFunction getter, lua_CFunction setter);
    void Finish();

    lua_State* State() const { return m_state; }

private:
    void PushFunction(lua_CFunction fn);

    lua_State* m_state;
    const char* m_name;
    int m_classTable = 0;  // absolute stack slots while building
    int m_metatable = 0;
    int m_getters = 0;
    int m_setters = 0;
    bool m_hasProperties = false;  // a getter needs its receiver: __index is a function then
    bool m_finished = false;
};

template <class T>
class Class {
public:
    using Visibility = ClassBuilder::Visibility;

    Class(lua_State* L, const char* name, Visibility visibility = Visibility::Global)
        : m_builder(L, KeyOf<T>(), (TypeTag<T>::name = name), visibility)
    {
        m_builder.AddMeta("__gc", &Collect<T>);
    }

    // A member function (or a free function taking T first), called with a colon.
    template <auto F>
    Class& Method(const char* name)
    {
        m_builder.AddFunction(name, &LuaBind::Method<T, F>);
        return *this;
    }
    // A static or free function, called with a dot.
    template <auto F>
    Class& Static(const char* name)
    {
        m_builder.AddFunction(name, &Function<F>);
        return *this;
    }
    // A hand-written function in the class table.
    Class& Raw(const char* name, lua_CFunction fn)
    {
        m_builder.AddFunction(name, fn);
        return *this;
    }
    template <auto Getter, auto Setter>
    Class& Property(const char* name)
    {
        m_builder.AddProperty(name, &LuaBind::Method<T, Getter>, &LuaBind::Setter<T, Setter>);
        return *this;
    }
    template <auto Getter>
    Class& ReadOnly(const char* name)
    {
        m_builder.AddProperty(name, &LuaBind::Method<T, Getter>, nullptr);
        return *this;
    }
    template <auto Member>
    Class& Field(const char* name)
    {
        m_builder.AddProperty(name, &GetField<T, Member>, &SetField<T, Member>);
        return *this;
    }
    // An operator or other metamethod bound to a function; every operand is
    // checked by its parameter type.
    template <auto F>
    Class& Meta(const char* name)
    {
        m_builder.AddMeta(name, &Function<F>);
        return *this;
    }
    Class& RawMeta(const char* name, lua_CFunction fn)
    {
        m_builder.AddMeta(name, fn);
        return *this;
    }
    // "new": a default-constructed object owned by Lua.
    Class& New()
    {
        static_assert(std::is_default_constructible_v<T>);
        m_builder.AddFunction("new", &Construct<T>);
        return *this;
    }

private:
    ClassBuilder m_builder;
};

}  // namespace ENGINE::LuaBind
