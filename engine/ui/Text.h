#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// A text label placed in its rect by its alignment. Lines break only at '\n'; a text longer than
// its rect runs over it. Labels are not raycast targets unless set so: floating texts must not
// swallow presses meant for the buttons under them. An outline keeps a label readable over a busy
// 3D scene; it fades with the label's own alpha.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The alpha of the colour; fading tweens drive it.
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    HorizontalAlignment GetHorizontalAlignment() const { return _horizontal; }
    VerticalAlignment GetVerticalAlignment() const { return _vertical; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    // Zero width means no outline.
    float OutlineWidth() const { return _outlineWidth; }
    glm::vec4 OutlineColor() const { return _outlineColor; }
    void SetOutline(float width, glm::vec4 color);

    void Reflect(FieldVisitor& visitor) override;

private:
    std::string _text;
    float _fontSize = 40.0f;  // canvas units from the top of a line to the top of the next
    bool _bold = false;
    HorizontalAlignment _horizontal = HorizontalAlignment::Center;
    VerticalAlignment _vertical = VerticalAlignment::Middle;
    float _outlineWidth = 0.0f;  // canvas units around every glyph
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine
