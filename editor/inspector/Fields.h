#pragma once
// The inspector's controls, each one GUI item that tells the item probe about
// itself and reports a change only with a value worth storing: typed numbers
// that do not fit a float (1e39 reads as inf) are refused, sliders keep to
// their range even when a value is typed.
#include <string>
#include <string_view>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {

// A float drag: speed 1 per pixel, no limits, "%.3f".
bool DragField(const char* label, float& value);
// A float slider from low to high.
bool SliderField(const char* label, float& value, float low, float high, const char* format);
// An integer input: step 1, fast step 100, "%d".
bool IntField(const char* label, int& value);
// A red, green, blue editor (X, Y, Z) without alpha.
bool ColourField(const char* label, Vector2D& colour);
bool CheckboxField(const char* label, bool& value);
// A text field on a fixed buffer; true when Enter was pressed in it.
bool NameField(const char* label, char* buffer, int size);
// A growable text field with a hint; true when the text changed.
bool TextField(const char* label, const char* hint, std::string& text);
// A read-only field showing the text whole.
void ReadOnlyField(const char* label, const std::string& text);
// A selectable line showing the text verbatim (a name with "##" or "%" shows
// as written); id keeps lines of the same text apart.
bool SelectableText(std::string_view text, bool selected, int id);
// Makes the last item a drop target for payloads of that type: a payload that
// is a zero-terminated name of at most size - 1 characters replaces the
// buffer. A longer name is refused (a cut name could name another file) and
// logged, as is one without its terminating zero.
void AcceptNameDrop(const char* type, char* buffer, int size);

}  // namespace ENGINE
