// The about window: the product title and two texts of the language file.
#pragma once

#include "toolkit/Toolkit.h"

class TForm2 : public tk::TForm {
public:
    TForm2();

    tk::TButton Button1{*this, {.caption = "&Ok", .left = 133, .top = 184, .width = 75, .height = 25}};
    // Built by the constructor, not here: its caption is the product name with the version text.
    tk::TLabel Label1;
    // This design text stays only until creation sets Info1, from the stored language's file or
    // the built-in text.
    tk::TLabel Label2{*this,
                      {.caption = "\r\n.",
                       .left = 32,
                       .top = 53,
                       .width = 290,
                       .height = 30,
                       .wordWrap = true,
                       .fontHeight = 16,
                       .noPrefix = true}};
    // Creation sets it from Info2's pattern; an invalid pattern raises, leaving the constructor's
    // text and site.
    tk::TLabel Label3;

    void Button1Click(tk::TControl* sender);
    void FormCreate(tk::TForm* sender);
    void Label2Click(tk::TControl* sender);
    void Label3Click(tk::TControl* sender);
};

extern TForm2* Form2;
