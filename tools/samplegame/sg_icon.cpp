// The desktop icon: a dark stone badge with a red ring and a gold "T".
#include "sg_icon.h"

#include "sg_font.h"

namespace samplegame
{

Image icon()
{
    Image img = blank(64, 64);
    rect(img, 0, 0, 64, 64, C_BLACK);
    bevel(img, 2, 2, 60, 60, R_GREY, 0.72, 2);
    ring(img, 32, 32, 24, 28, shade(R_RED, 0.35));
    ring(img, 32, 32, 27.5, 28.5, shade(R_RED, 0.8));
    TextStyle st;
    st.scale = 4;
    st.ramp = R_GOLD;
    st.top = 0.0;
    st.bottom = 0.9;
    st.shadow = 2;
    int w = text_width("T", st), h = text_height(st);
    draw_text(img, (64 - w) / 2, (64 - h) / 2, "T", st);
    return img;
}

} // namespace samplegame
