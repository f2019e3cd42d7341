// The binding layer on its own state, with small classes of the test's own.
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace ENGINE;

// Every constructor adds to `alive`, the copy constructor included, and the destructor takes one
// away; assignment leaves the number alone because no object begins or ends. Declaring the copy
// constructor and destructor also suppresses the implicit move, so a moved Point is a counted
// copy. The ownership tests compare this number before and after a garbage collection.
struct Point {
    float x = 0, y = 0;
    static inline int alive = 0;
    Point() { ++alive; }
    Point(float px, float py) : x(px), y(py) { ++alive; }
    Point(const Point& o) : x(o.x), y(o.y) { ++alive; }
    Point& operator=(const Point&) = default;
    ~Point() { --alive; }
    float GetX() const { return x; }
    void SetX(float v) { x = v; }
};

// Found by the binding layer: values stored through a property must be finite.
bool IsFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Bound below as `__add`, so `p + p` in a script lands here. The sum may overflow to infinity
// without complaint; the check comes when the result is stored through a property.
Point Add(const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); }
float Sum(const Point& p) { return p.x + p.y; }
// Takes the object by reference and changes it in place. The script test reads `q.x` after
// `q:Double()`, which only works if the binding passes the stored object and not a copy.
void Double(Point& p)
{
    p.x *= 2;
    p.y *= 2;
}

// Crosses into Lua as its number: a script that assigns 2 to the Colour property stores Blue.
enum Colour : int { Red, Green, Blue };

// The engine-side object of these tests. Its members cover the kinds of value the binding must
// carry: number, text, boolean, enum, an object by value and a pointer that may be null.
struct Widget {
    int count = 0;
    std::string label = "widget";
    bool on = false;
    Colour colour = Red;
    Point where;
    // Not owned. Link only stores the pointer, so the target must live as long as it can be
    // reached from here; null is what scripts see as nil.
    Widget* next = nullptr;

    void Add(int n) { count += n; }
    int GetCount() const { return count; }
    const std::string& GetLabel() const { return label; }
    void SetLabel(std::string text) { label = std::move(text); }
    bool IsOn() const { return on; }
    void SetOn(bool v) { on = v; }
    Colour GetColour() const { return colour; }
    void SetColour(Colour c) { colour = c; }
    Point GetWhere() const { return where; }
    void SetWhere(float x, float y) { where = Point(x, y); }
    Widget* GetNext() const { return next; }
    void Link(Widget* other) { next = other; }
    // Throws a plain std::string and not a std::exception, so the binding has to turn this type
    // too into a Lua error carrying the text.
    int Throw() const { throw std::string("widget broke"); }
};

// A property assignment has one value to give, while SetWhere wants two floats. This free function
// takes the object first, as a member would, and splits the Point into its coordinates.
void SetWhereFromPoint(Widget& w, const Point& p) { w.SetWhere(p.x, p.y); }

// An object that hands out pointers into itself.
struct Part {
    int value = 0;
    Part* Same() { return this; }
    void Set(int v) { value = v; }
    int Get() const { return value; }
};
// The part is stored by value, so the pointer from GetPart is good only while the Holder lives.
// `alive` shows the tests when Lua has really destroyed one.
struct Holder {
    static inline int alive = 0;
    Part part;
    Holder() { ++alive; }
    ~Holder() { --alive; }
    Part* GetPart() { return &part; }
};

// Globals outlive each test and its Lua state, so they stand for objects the engine owns. What a
// script changes in them would carry over to the next test, hence the reset in SetUp.
Widget g_first, g_second;
Widget* First() { return &g_first; }

// GoogleTest builds a new fixture for each test, so every test gets a fresh Lua state from
// `m_owner` and registers the classes again. Nothing a script leaves in its globals reaches
// another test.
class LuaBindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lua_State* L = m_owner.Get();
        // The chunks need the standard libraries: `assert` for their checks, `collectgarbage` and
        // `getmetatable`, and `io.stdout` as a userdata that the binding did not make.
        luaL_openlibs(L);
        {
            LuaBind::Class<Point> point(L, "Point");
            point.New()
                .Field<&Point::x>("x")
                .Field<&Point::y>("y")
                .Method<&Sum>("Sum")
                .Method<&Double>("Double")
                .Meta<&Add>("__add");
        }
        {
            LuaBind::Class<Widget> widget(L, "Widget");
            // GetCount is registered twice, as a method and as the read-only property Count, so
            // one test can compare both routes. The Where property pairs a member getter with a
            // free function as setter.
            widget.New()
                .Static<&First>("First")
                .Method<&Widget::Add>("Add")
                .Method<&Widget::GetCount>("GetCount")
                .Method<&Widget::GetNext>("GetNext")
                .Method<&Widget::Link>("Link")
                .Method<&Widget::Throw>("Throw")
                .Property<&Widget::GetLabel, &Widget::SetLabel>("Label")
                .Property<&Widget::IsOn, &Widget::SetOn>("On")
                .Property<&Widget::GetColour, &Widget::SetColour>("Colour")
                .Property<&Widget::GetWhere, &SetWhereFromPoint>("Where")
                .ReadOnly<&Widget::GetCount>("Count");
        }
        {
            LuaBind::Class<Part> part(L, "Part");
            // No New here: scripts obtain a Part only through a Holder, so each one they hold
            // points into another object.
            part.Method<&Part::Same>("Same").Method<&Part::Set>("Set").Method<&Part::Get>("Get");
        }
        {
            LuaBind::Class<Holder> holder(L, "Holder");
            holder.New().Method<&Holder::GetPart>("GetPart");
        }
        // Both widgets are reset before they are linked, since assigning a new Widget also clears
        // `next`. The chain then runs from first to second and ends in null.
        g_first = Widget();
        g_second = Widget();
        g_first.next = &g_second;
    }

    // Runs a chunk; returns "" on success or the error message.
    std::string Run(const std::string& code)
    {
        lua_State* L = m_owner.Get();
        // A failed load skips the call, and either failure leaves exactly one message on the
        // stack. The text is copied before the pop, because Lua may free the string once it is off
        // the stack.
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        return "";
    }

    LuaStateOwner m_owner;
};

TEST_F(LuaBindTest, MethodsPropertiesAndStaticsReachTheEngineObject)
{
    // The count goes 3, then 3 + 4 = 7, and is read through both the method and the property.
    EXPECT_EQ(Run("local w = Widget.First()\n"
                  "w:Add(3) w:Add(4)\n"
                  "assert(w:GetCount() == 7 and w.Count == 7)\n"
                  "w.Label = 'renamed'\n"
                  "assert(w.Label == 'renamed')\n"
                  "w.On = true\n"
                  "w.Colour = 2\n"
                  "assert(w.Colour == 2)\n"),
              "");
    // These checks look at the global itself, so they would fail if the script had worked on a
    // copy of the widget.
    EXPECT_EQ(g_first.count, 7);
    EXPECT_EQ(g_first.label, "renamed");
    EXPECT_TRUE(g_first.on);
    EXPECT_EQ(g_first.colour, Blue);
}

TEST_F(LuaBindTest, PointersAreBorrowedAndNullIsNil)
{
    // `n` is the second widget, whose own `next` is null and must arrive as nil. Linking it back
    // to `w` then closes the ring, which shows that a borrowed pointer can also be passed as an
    // argument.
    EXPECT_EQ(Run("local w = Widget.First()\n"
                  "local n = w:GetNext()\n"
                  "n:Add(5)\n"
                  "assert(n:GetNext() == nil)\n"
                  "n:Link(w)\n"),
              "");
    EXPECT_EQ(g_second.count, 5);
    EXPECT_EQ(g_second.next, &g_first);
    // Collecting borrowed objects frees nothing: the globals stay intact.
    lua_gc(m_owner.Get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(g_first.label, "widget");
}

TEST_F(LuaBindTest, ValuesReturnedAndMadeByNewAreOwnedAndCollected)
{
    // The two global widgets each contain a Point, so the number is not zero here and only
    // differences from it mean anything.
    const int before = Point::alive;
    // With p = (1.5, 2), q = p + p is (3, 4) and its sum 7; doubling gives x = 6. The locals
    // become garbage when the chunk ends, while the global `keep` still refers to q.
    EXPECT_EQ(Run("local p = Point.new()\n"
                  "p.x = 1.5 p.y = 2\n"
                  "local q = p + p\n"
                  "assert(q.x == 3 and q.y == 4 and q:Sum() == 7)\n"
                  "q:Double()\n"
                  "assert(q.x == 6)\n"
                  "keep = q\n"),
              "");
    lua_gc(m_owner.Get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Point::alive, before + 1);  // only `keep` is still referenced
    EXPECT_EQ(Run("keep = nil"), "");
    lua_gc(m_owner.Get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Point::alive, before);
}

TEST_F(LuaBindTest, APointerIntoALuaOwnedObjectKeepsItAlive)
{
    const int before = Holder::alive;
    // The Holder loses its only direct reference at `h = nil`, yet `held` points into its memory.
    // The link to the owner must therefore pass from the Holder to the first Part and on to the
    // one returned by Same, or the later Set would write to a destroyed object.
    EXPECT_EQ(Run("local h = Holder.new()\n"
                  "held = h:GetPart():Same()\n"  // borrowed twice over
                  "h = nil\n"
                  "collectgarbage() collectgarbage()\n"
                  "held:Set(5)\n"
                  "assert(held:Get() == 5)\n"),
              "");
    lua_gc(m_owner.Get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Holder::alive, before + 1);
    EXPECT_EQ(Run("held = nil"), "");
    lua_gc(m_owner.Get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Holder::alive, before);
    // Pointers to objects the engine owns keep nothing alive: there is nothing to keep.
    EXPECT_EQ(Run("local n = Widget.First():GetNext() n:Add(1)"), "");
}

TEST_F(LuaBindTest, VectorPropertyReadsACopyAndWritesThroughTheSetter)
{
    // Setting `r.x` to 100 changes only the copy that the getter returned, so Where still reads
    // (4, 5).
    EXPECT_EQ(Run("local w = Widget.First()\n"
                  "local p = Point.new() p.x = 4 p.y = 5\n"
                  "w.Where = p\n"
                  "local r = w.Where\n"
                  "r.x = 100\n"
                  "assert(w.Where.x == 4 and w.Where.y == 5)\n"),
              "");
    EXPECT_FLOAT_EQ(g_first.where.x, 4);
}

TEST_F(LuaBindTest, TypeErrorsAreLuaErrorsWithClearMessages)
{
    struct Case {
        const char* code;
        const char* expected;
    };
    // The numeric limits: 1e300 does not fit an int and 1e39 does not fit a float. 3e38 does fit,
    // so storing it in `p.x` succeeds, but `p + p` overflows to infinity inside Add and is caught
    // by IsFinite when Where is assigned.
    const Case cases[] = {
        {"Widget.First():Add('x')", "bad argument #1 to 'Add' (number expected, got string)"},
        {"Widget.First():Link(Point.new())", "bad argument #1 to 'Link' (Widget expected, got Point)"},
        {"Widget.First():Link(nil)", "bad argument #1 to 'Link' (Widget expected, got nil)"},
        {"Widget.First().Add(3)", "Widget expected, got number"},
        {"local p = Point.new() Widget.GetCount(p)", "Widget expected, got Point"},
        {"Widget.GetCount(io.stdout)", "Widget expected, got userdata"},
        {"Widget.First().Count = 3", "Widget.Count is read-only"},
        {"Widget.First().Nope = 3", "Widget has no member 'Nope'"},
        {"Widget.First().Add = 3", "Widget.Add is a function and cannot be assigned"},
        {"Widget.First().On = 1", "Widget.On: boolean expected, got number"},
        {"Widget.First().Where = 1", "Widget.Where: Point expected, got number"},
        {"Widget.First().Label = {}", "Widget.Label: string expected, got table"},
        {"Widget.First():Add(1e300)", "number out of range"},
        {"Widget.First():Add(0/0)", "number out of range"},
        {"local p = Point.new() p.x = 'a'", "Point.x: number expected, got string"},
        {"Widget.First():Throw()", "widget broke"},
        {"local p = Point.new() local q = p + 1", "Point expected, got number"},
        {"local p = Point.new() p.x = 1e39", "Point.x: number out of range"},
        {"local p = Point.new() p.y = 0/0", "Point.y: number is not finite"},
        {"local p = Point.new() p.x = 3e38 Widget.First().Where = p + p", "Widget.Where: value is not finite"},
    };
    for (const Case& c : cases) {
        const std::string message = Run(c.code);
        // The expected text is searched for within the message, as Lua may put a source position
        // before it. A chunk that wrongly succeeds returns "", which contains none of the texts,
        // so it fails here as well.
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.code << " gave: " << message;
    }
}

TEST_F(LuaBindTest, AssignmentErrorsPointAtTheScriptLine)
{
    EXPECT_EQ(Run("local w = Widget.First()\n\nw.Count = 1"),
              "[string \"local w = Widget.First()...\"]:3: Widget.Count is read-only");
}

TEST_F(LuaBindTest, UnknownReadsAreNilAndTheMetatableStaysHidden)
{
    // Reading an unknown member gives nil, whereas assigning to one is an error. `getmetatable`
    // answers with the class table, so scripts do not get at the real metatable.
    EXPECT_EQ(Run("local w = Widget.First()\n"
                  "assert(w.Missing == nil)\n"
                  "assert(getmetatable(w) == Widget)\n"),
              "");
}

TEST_F(LuaBindTest, RegisteringAgainKeepsObjectsAlreadyHandedOut)
{
    ASSERT_EQ(Run("held = Widget.First()"), "");
    {
        // `held` was made under the first registration. It must still find its method and pass the
        // type check after the class has been registered a second time.
        LuaBind::Class<Widget> again(m_owner.Get(), "Widget");
        again.Method<&Widget::GetCount>("GetCount");
    }
    EXPECT_EQ(Run("assert(held:GetCount() == 0)"), "");
}

TEST(LuaRefTest, ReleasesItsSlotOnceAndMovesOwnership)
{
    LuaStateOwner owner;
    lua_State* L = owner.Get();
    lua_newtable(L);
    LuaRef a = LuaRef::Pop(L);
    ASSERT_TRUE(a.IsSet());
    // The slot in the registry has one owner at a time: after the move `a` is empty and only `b`
    // may release it.
    LuaRef b = std::move(a);
    EXPECT_FALSE(a.IsSet());
    EXPECT_TRUE(b.IsSet());
    b.Push(L);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_pop(L, 1);
    b.Reset();
    EXPECT_FALSE(b.IsSet());
    b.Reset();  // a second release is a no-op

    // A nil on the stack gives an unset reference, so IsSet also tells whether there was a value
    // to keep.
    lua_pushnil(L);
    EXPECT_FALSE(LuaRef::Pop(L).IsSet());
}

TEST(LuaRefTest, AReferenceMayOutliveItsState)
{
    // Declared outside the block so that it is still holding its reference when the owner closes
    // the state.
    LuaRef survivor;
    {
        LuaStateOwner owner;
        lua_newtable(owner.Get());
        survivor = LuaRef::Pop(owner.Get());
    }
    survivor.Reset();  // the state is gone: nothing to release, no crash
    EXPECT_FALSE(survivor.IsSet());
}

}  // namespace
