// The window's description as one JSON text for the web page, built from the
// shared tables of form_description.h.
// Places come both in twips and in CSS pixels (1/96 inch).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "form_description.h"

namespace zelvane::web {
namespace json {

// Writes a quoted JSON string; every byte from 0x20 up other than '"', '\\' and '<' is copied
// unchanged, so multi-byte UTF-8 passes whole.
inline void Text(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '<': out += "\\u003c"; break;  // never "</script>" in a page
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[(c >> 4) & 0xF]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(c);  // UTF-8 passes through
                }
        }
    }
    out.push_back('"');
}

// Puts a comma before the key unless it is the first in its object, known by the last character
// being '{'; out must not be empty, and every caller starts from "{".
inline void Key(std::string& out, std::string_view key) {
    if (out.back() != '{') {
        out.push_back(',');
    }
    Text(out, key);
    out.push_back(':');
}

inline void Number(std::string& out, std::string_view key, int value) {
    Key(out, key);
    out += std::to_string(value);
}

// A JSON array of numbers: [a,b,c].
inline void Numbers(std::string& out, std::initializer_list<int> values) {
    out.push_back('[');
    for (int value : values) {
        if (out.back() != '[') {
            out.push_back(',');
        }
        out += std::to_string(value);
    }
    out.push_back(']');
}

inline void Colour(std::string& out, std::string_view key, form::Rgb rgb) {
    Key(out, key);
    Numbers(out, {rgb.red, rgb.green, rgb.blue});
}

// Writes two keys, the twips rectangle and then the same four values in pixels; a CSS pixel (1/96
// inch) is 15 twips (1/1440 inch), so 1500 twips make 100 pixels.
inline void Place(std::string& out, const form::Twips& p) {
    Key(out, "twips");
    Numbers(out, {p.left, p.top, p.width, p.height});
    Key(out, "px");
    Numbers(out, {form::TwipsToPixels(p.left), form::TwipsToPixels(p.top), form::TwipsToPixels(p.width),
                  form::TwipsToPixels(p.height)});
}


// A JSON array under `key`, one value per element of `items`, each written
// by `value(out, item, index)`.
template <typename Items, typename Value>
void Array(std::string& out, std::string_view key, const Items& items, Value value) {
    // Commas come from the element count rather than the last character, and `value` gets each
    // element's 0-based position.
    Key(out, key);
    out.push_back('[');
    std::size_t index = 0;
    for (const auto& item : items) {
        if (index > 0) {
            out.push_back(',');
        }
        value(out, item, index++);
    }
    out.push_back(']');
}

// A JSON array with one object per element of `items`, each written by
// `object(out, item, index)` between the braces.
template <typename Items, typename Object>
void Objects(std::string& out, std::string_view key, const Items& items, Object object) {
    // The opening brace makes Key leave out the comma before an element's first key.
    Array(out, key, items, [&object](std::string& o, const auto& item, std::size_t index) {
        o.push_back('{');
        object(o, item, index);
        o.push_back('}');
    });
}

inline void Boolean(std::string& out, std::string_view key, bool value) {
    Key(out, key);
    out += value ? "true" : "false";
}

inline void TextValue(std::string& out, std::string_view key, std::string_view text) {
    Key(out, key);
    Text(out, text);
}

}  // namespace json

// publisherAddress is used only for the caption; the keys follow a fixed order, with twips first
// and their pixel equivalents after.
inline std::string DescriptionJson(std::string_view publisherAddress) {
    using namespace json;
    std::string out = "{";
    TextValue(out, "caption", form::Caption(publisherAddress));
    Number(out, "width", form::kClientWidth);
    Number(out, "height", form::kClientHeight);
    Number(out, "widthPx", form::TwipsToPixels(form::kClientWidth));
    Number(out, "heightPx", form::TwipsToPixels(form::kClientHeight));
    Colour(out, "background", form::kFormBackground);
    TextValue(out, "fontFamily", form::kFontFamily);
    Number(out, "fontPoints", form::kFontPoints);
    Number(out, "fontWeight", form::kFontWeight);
    Colour(out, "labelBackground", form::kLabelBackground);
    Colour(out, "buttonText", form::kButtonText);
    Colour(out, "unavailableButton", form::kUnavailableButton);
    Colour(out, "unavailableButtonText", form::kUnavailableButtonText);

    Objects(out, "Label1", form::kLabel1, [](std::string& o, const form::Label& label, std::size_t) {
        TextValue(o, "caption", label.caption);
        Place(o, label.place);
        Number(o, "tabIndex", label.tabIndex);
    });
    Objects(out, "Text2", form::kText2, [](std::string& o, const form::Field& field, std::size_t index) {
        Place(o, field.place);
        Number(o, "tabIndex", field.tabIndex);
        Number(o, "maxLength", field.maxLength);
        Boolean(o, "readOnly", field.readOnly);
        Number(o, "label", field.label);
        Number(o, "enterClicks", field.enterClicks);
        // kNumberKeyboard is indexed by the field's position in kText2, so it needs at least one
        // entry per field.
        Boolean(o, "numberKeyboard", form::kNumberKeyboard[index]);
    });
    Objects(out, "Command1", form::kCommand1, [](std::string& o, const form::Button& button, std::size_t) {
        TextValue(o, "caption", button.caption);
        Colour(o, "colour", button.colour);
        Place(o, button.place);
        Number(o, "tabIndex", button.tabIndex);
    });
    Boolean(out, "enterClicksFocusedButton", form::kEnterClicksFocusedButton);
    Objects(out, "Text1", form::kText1, [](std::string& o, const form::HelpText& help, std::size_t index) {
        TextValue(o, "text", help.text);
        // index is the help text's position in kText1, and "\n" is what ShownHelpText is given to
        // join lines with.
        TextValue(o, "shown", form::ShownHelpText(static_cast<int>(index), "\n"));
        Place(o, help.place);
        Number(o, "tabIndex", help.tabIndex);
    });
    Number(out, "taskText", form::kTaskText);
    Number(out, "quotation", form::kQuotation);
    TextValue(out, "quotationTip", form::QuotationTip("\n"));
    TextValue(out, "taskTextName", form::kTaskTextName);
    TextValue(out, "explainCommand", form::kExplainCommand);
    TextValue(out, "expansionTip", form::kExpansionTip);
    TextValue(out, "explanationName", form::kExplanationName);
    TextValue(out, "closeCommand", form::kCloseCommand);
    TextValue(out, "printCommand", form::kPrintCommand);
    TextValue(out, "figureName", form::kFigureName);
    TextValue(out, "stepListName", form::kStepListName);

    // The controls that take focus, in Tab order, as element ids.
    Array(out, "focusOrder", form::kFocusOrder, [](std::string& o, const form::ControlRef& control, std::size_t) {
        // Each control is written as the string form::NameOf gives for it, in kFocusOrder's order.
        Text(o, form::NameOf(control));
    });
    out.push_back('}');
    return out;
}

}  // namespace zelvane::web
