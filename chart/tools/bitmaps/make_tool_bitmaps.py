#!/usr/bin/python3
"""Writes the 16 x 16 gallery bitmap of every chart tool class as an 8-bit Windows bitmap
named after the class (the bottom-left pixel's colour is transparent). Run it in this folder."""
import math

from pixelart import *  # noqa: F401,F403  (colours and drawing)

S = 16
ORANGE, PINK, LIME, CREAM = (255, 160, 0), (255, 180, 200), (0, 220, 0), (255, 255, 200)


def frame(g, c=GREY):
    """Two axes in the bottom-left corner: the chart the tool works on."""
    g.line(1, 1, 1, 14, c)
    g.line(1, 14, 14, 14, c)


def curve(g, c=BLUE):
    pts = [(2, 11), (5, 7), (8, 9), (11, 4), (14, 6)]
    for a, b in zip(pts, pts[1:]):
        g.line(*a, *b, c)


def new():
    return Glyph(S, S)


def cursor():
    g = new(); frame(g); curve(g, GREY)
    g.line(8, 1, 8, 14, RED); g.line(1, 8, 14, 8, RED)
    return g


def drag_marks():
    g = new(); frame(g); curve(g, GREY)
    g.fill(7, 2, 14, 6, CREAM); g.rect(7, 2, 14, 6, BLACK)
    g.line(5, 10, 9, 6, NAVY); arrow_head(g, 10, 5, 1, -1, 3, NAVY)
    return g


def axis_arrow():
    g = new(); g.line(1, 12, 14, 12, BLACK)
    arrow_head(g, 15, 12, 1, 0, 4, RED); arrow_head(g, 0, 12, -1, 0, 4, RED)
    for x in (4, 7, 10):
        g.line(x, 12, x, 14, BLACK)
    return g


def draw_line():
    g = new(); frame(g)
    g.line(3, 12, 13, 3, BLUE)
    g.fill(2, 11, 4, 13, BLACK); g.fill(12, 2, 14, 4, BLACK)
    return g


def nearest():
    g = new(); frame(g); curve(g, GREY)
    g.arc(8, 9, 4, 0, 360, RED); g.fill(8, 9, 8, 9, RED)
    return g


def color_band():
    g = new(); g.fill(5, 1, 10, 13, YELLOW); frame(g); curve(g)
    return g


def color_line():
    g = new(); frame(g); curve(g, GREY); g.line(9, 1, 9, 13, RED, 2)
    return g


def rotate():
    g = new(); g.arc(8, 8, 6, 40, 330, NAVY, 2); arrow_head(g, 13, 4, 0.5, -1, 4, NAVY)
    return g


def chart_image():
    g = new(); g.fill(1, 2, 14, 13, SKY); g.rect(1, 2, 14, 13, BLACK)
    g.polygon([(2, 13), (6, 7), (9, 10), (11, 8), (14, 13)], GREEN)
    g.disc(11, 5, 1.6, YELLOW)
    return g


def marks_tip():
    g = new(); frame(g); curve(g, GREY)
    g.fill(4, 1, 14, 6, CREAM); g.rect(4, 1, 14, 6, BLACK); g.line(6, 6, 4, 9, BLACK)
    g.line(6, 3, 12, 3, GREY)
    return g


def annotation():
    g = new(); g.fill(1, 3, 14, 12, CREAM); g.rect(1, 3, 14, 12, BLACK)
    g.line(4, 10, 7, 5, BLACK); g.line(7, 5, 10, 10, BLACK); g.line(5, 8, 9, 8, BLACK)
    return g


def series_animation():
    g = new(); frame(g)
    for x, h in ((3, 4), (7, 7), (11, 10)):
        g.fill(x, 14 - h, x + 2, 13, GREEN)
    arrow_head(g, 14, 1, 1, -1, 4, RED)
    return g


def grid_band():
    g = new(); frame(g)
    for y in (2, 8):
        g.fill(2, y, 14, y + 2, SILVER)
    curve(g)
    return g


def axis_scroll():
    g = new(); g.line(1, 12, 14, 12, BLACK)
    arrow_head(g, 1, 6, -1, 0, 4, NAVY); arrow_head(g, 14, 6, 1, 0, 4, NAVY); g.line(3, 6, 12, 6, NAVY)
    return g


def rectangle():
    g = new(); frame(g); g.fill(4, 3, 13, 10, PINK); g.rect(4, 3, 13, 10, RED)
    return g


def clip_series():
    g = new(); g.rect(3, 3, 12, 12, BLACK); curve(g, SILVER)
    pts = [(3, 9), (5, 7), (8, 9), (11, 4), (12, 5)]
    for a, b in zip(pts, pts[1:]):
        g.line(*a, *b, BLUE)
    return g


def full_screen():
    g = new()
    for x, y, dx, dy in ((1, 1, 1, 1), (14, 1, -1, 1), (1, 14, 1, -1), (14, 14, -1, -1)):
        g.line(x, y, x + 4 * dx, y, BLACK, 1); g.line(x, y, x, y + 4 * dy, BLACK, 1)
    g.fill(5, 5, 10, 10, SKY)
    return g


def anti_alias():
    g = new()
    g.line(2, 13, 13, 2, BLACK)
    g.line(3, 13, 13, 3, SILVER); g.line(2, 12, 12, 2, SILVER)
    return g


def banner():
    g = new(); g.fill(0, 5, 15, 10, NAVY)
    for x in (2, 6, 10):
        g.fill(x, 7, x + 2, 8, YELLOW)
    return g


def data_table():
    g = new(); g.fill(1, 2, 14, 13, WHITE); g.rect(1, 2, 14, 13, BLACK)
    for y in (5, 8, 11):
        g.line(1, y, 14, y, GREY)
    for x in (5, 10):
        g.line(x, 2, x, 13, GREY)
    g.fill(2, 3, 13, 4, SKY)
    return g


def drag_point():
    g = new(); frame(g)
    g.fill(7, 6, 9, 8, RED)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        arrow_head(g, 8 + dx * 6, 7 + dy * 6, dx, dy, 3, NAVY)
    return g


def extra_legend():
    g = new(); g.fill(3, 2, 14, 13, WHITE); g.rect(3, 2, 14, 13, BLACK)
    for y, c in ((5, RED), (8, GREEN), (11, BLUE)):
        g.fill(5, y - 1, 7, y, c); g.line(9, y, 12, y, GREY)
    return g


def fader():
    g = new()
    for x in range(1, 15):
        v = int(255 - (x - 1) * 18)
        g.line(x, 2, x, 13, (v, v, v))
    g.rect(0, 1, 15, 14, BLACK)
    return g


def fibonacci():
    g = new(); frame(g)
    for r in (4, 7, 11):
        g.arc(2, 13, r, 0, 90, (BROWN if r == 7 else ORANGE))
    g.line(2, 13, 13, 2, BLACK)
    return g


def frame_tool():
    g = new()
    g.rect(0, 0, 15, 15, BROWN); g.rect(1, 1, 14, 14, ORANGE); g.rect(2, 2, 13, 13, BROWN)
    g.fill(3, 3, 12, 12, WHITE); curve(g)
    return g


def gantt():
    g = new(); frame(g)
    for y, x0, x1, c in ((3, 3, 8, RED), (7, 6, 12, GREEN), (11, 4, 14, BLUE)):
        g.fill(x0, y, x1, y + 2, c)
    return g


def grid_transpose():
    g = new()
    for i in (1, 5, 9):
        g.line(i, 1, i, 9, GREY); g.line(1, i, 9, i, GREY)
    g.line(9, 14, 14, 9, RED); arrow_head(g, 15, 8, 1, -1, 3, RED); arrow_head(g, 8, 15, -1, 1, 3, RED)
    return g


def legend_scroll_bar():
    g = new(); g.fill(5, 0, 10, 15, SILVER); g.rect(5, 0, 10, 15, GREY)
    g.fill(6, 5, 9, 9, NAVY)
    arrow_head(g, 7.5, 1, 0, -1, 2, BLACK); arrow_head(g, 7.5, 14, 0, 1, 2, BLACK)
    return g


def light():
    g = new(); g.disc(7.5, 6, 4.5, YELLOW); g.arc(7.5, 6, 4.5, 0, 360, OLIVE)
    g.fill(6, 11, 9, 14, GREY)
    return g


def link():
    g = new()
    g.arc(5, 8, 3.5, 0, 360, NAVY); g.arc(10, 8, 3.5, 0, 360, NAVY)
    g.line(2, 14, 13, 14, BLUE)
    return g


def magnify():
    g = new(); g.disc(6, 6, 4.5, BLACK); g.disc(6, 6, 3.5, SKY); g.line(9, 9, 14, 14, BROWN, 2)
    return g


def page_num():
    g = new(); g.fill(3, 1, 12, 14, WHITE); g.rect(3, 1, 12, 14, BLACK)
    g.line(6, 4, 7, 3, NAVY); g.line(7, 3, 7, 8, NAVY); g.line(6, 11, 10, 6, GREY)
    g.line(9, 10, 10, 10, NAVY); g.line(10, 10, 10, 13, NAVY)
    return g


def pie():
    g = new(); g.disc(7, 8, 6, GREEN)
    g.polygon([(9, 6), (15, 6), (14.5, 3), (12.5, 1)], RED)
    g.arc(7, 8, 6, 0, 360, BLACK)
    return g


def selector():
    g = new(); g.rect(3, 3, 12, 12, GREY)
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        g.fill(x - 1, y - 1, x + 1, y + 1, BLACK)
    g.polygon([(7, 6), (7, 14), (9, 12), (11, 15), (12, 14), (10, 11), (13, 11)], WHITE, BLACK)
    return g


def series_band():
    g = new(); frame(g)
    top = [(2, 6), (6, 3), (10, 5), (14, 2)]
    bottom = [(2, 11), (6, 9), (10, 11), (14, 8)]
    g.polygon(top + list(reversed(bottom)), SKY)
    for a, b in zip(top, top[1:]):
        g.line(*a, *b, BLUE)
    for a, b in zip(bottom, bottom[1:]):
        g.line(*a, *b, NAVY)
    return g


def series_region():
    g = new(); frame(g)
    pts = [(3, 10), (6, 5), (9, 8), (12, 3)]
    g.polygon(pts + [(12, 13), (3, 13)], PINK)
    for a, b in zip(pts, pts[1:]):
        g.line(*a, *b, RED)
    return g


def series_stats():
    g = new()
    g.line(3, 2, 12, 2, NAVY, 2); g.line(3, 2, 8, 8, NAVY, 2); g.line(8, 8, 3, 13, NAVY, 2)
    g.line(3, 13, 12, 13, NAVY, 2)
    return g


def sub_chart():
    g = new(); frame(g); curve(g, GREY)
    g.fill(7, 1, 15, 8, WHITE); g.rect(7, 1, 15, 8, BLACK)
    g.line(8, 7, 10, 4, RED); g.line(10, 4, 14, 5, RED)
    return g


def surface_nearest():
    g = new()
    for i in (1, 5, 9, 13):
        g.line(i, 1, i, 13, GREY); g.line(1, i, 13, i, GREY)
    g.fill(6, 6, 8, 8, RED)
    return g


def text_3d():
    g = new()
    for d, c in ((2, GREY), (0, BLUE)):
        g.line(2 + d, 14 - d, 7 + d, 1 - d + 1, c, 2); g.line(7 + d, 2 - d, 12 + d, 14 - d, c, 2)
        g.line(4 + d, 9 - d, 10 + d, 9 - d, c)
    return g


def transpose_series():
    g = new()
    g.line(2, 5, 12, 5, RED); arrow_head(g, 14, 5, 1, 0, 3, RED)
    g.line(13, 10, 3, 10, BLUE); arrow_head(g, 1, 10, -1, 0, 3, BLUE)
    return g


def video_player():
    g = new(); g.fill(0, 2, 15, 13, DARK)
    g.polygon([(5, 4), (5, 11), (11, 7.5)], LIME)
    return g


def video():
    g = new(); g.fill(0, 2, 15, 13, DARK)
    for x in (1, 5, 9, 13):
        g.fill(x, 3, x + 1, 3, WHITE); g.fill(x, 12, x + 1, 12, WHITE)
    g.disc(7.5, 7.5, 3, RED)
    return g


def legend_palette():
    g = new()
    colours = [BLUE, TEAL, GREEN, LIME, YELLOW, ORANGE, RED]
    for i, c in enumerate(colours):
        g.fill(3, 1 + i * 2, 7, 2 + i * 2, c)
    g.rect(2, 0, 8, 15, BLACK)
    for y in (2, 8, 14):
        g.line(9, y, 12, y, BLACK)
    return g


TOOLS = {
    'TCursorTool': cursor, 'TDragMarksTool': drag_marks, 'TAxisArrowTool': axis_arrow,
    'TDrawLineTool': draw_line, 'TNearestTool': nearest, 'TColorBandTool': color_band,
    'TColorLineTool': color_line, 'TRotateTool': rotate, 'TChartImageTool': chart_image,
    'TMarksTipTool': marks_tip, 'TAnnotationTool': annotation,
    'TSeriesAnimationTool': series_animation, 'TGridBandTool': grid_band,
    'TAxisScrollTool': axis_scroll, 'TRectangleTool': rectangle, 'TClipSeriesTool': clip_series,
    'TFullScreenTool': full_screen, 'TAntiAliasTool': anti_alias, 'TBannerTool': banner,
    'TDataTableTool': data_table, 'TDragPointTool': drag_point, 'TExtraLegendTool': extra_legend,
    'TFaderTool': fader, 'TFibonacciTool': fibonacci, 'TFrameTool': frame_tool, 'TGanttTool': gantt,
    'TGridTransposeTool': grid_transpose, 'TLegendScrollBar': legend_scroll_bar, 'TLightTool': light,
    'TLinkTool': link, 'TMagnifyTool': magnify, 'TPageNumTool': page_num, 'TPieTool': pie,
    'TSelectorTool': selector, 'TSeriesBandTool': series_band, 'TSeriesRegionTool': series_region,
    'TSeriesStatsTool': series_stats, 'TSubChartTool': sub_chart,
    'TSurfaceNearestTool': surface_nearest, 'TText3DTool': text_3d,
    'TTransposeSeriesTool': transpose_series, 'TVideoPlayerTool': video_player, 'TVideoTool': video,
    'TLegendPaletteTool': legend_palette,
}

if __name__ == '__main__':
    for name, make in TOOLS.items():
        g = make()
        # the bottom-left pixel names the transparent colour
        g.px[S - 1][0] = BACK
        with open(name + '.bmp', 'wb') as f:
            f.write(bmp8(g.px))
