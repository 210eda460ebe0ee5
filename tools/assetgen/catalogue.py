"""The assets the game names by path itself (not through a table cell), with what they show."""

from tables import LANG

L = LANG + "/"

# Nine-slice frames: centre rectangle (x, y, w, h). Pictures are drawn with equal borders on both
# sides, so each is at least its centre plus its borders.
FRAMES = {
    "item_back": (40, 40, 469, 587),
    "item_box_26": (10, 10, 482, 39),
    "bar_back_1": (20, 20, 588, 22),
    "item_box_19": (10, 10, 297, 24),
    "item_box_20": (10, 10, 297, 24),
    "item_box_21": (10, 10, 297, 24),
    "item_box_22": (10, 10, 297, 24),
    # the date reward's row bar, stretched to its rows
    "item_box_27": (10, 10, 180, 100),
    "item_box": (40, 40, 269, 377),
    "item_box_1": (20, 20, 211, 25),
    "item_box_13": (30, 30, 540, 226),
    "item_box_12": (20, 20, 160, 80),
    "input_back": (15, 15, 384, 46),
    "menu_back": (50, 50, 540, 59),
    "top_back": (30, 30, 580, 26),
    "abilitys_back": (20, 20, 107, 10),
    "select_2": (32, 30, 117, 60),
}
# How each frame is drawn (pictures.frame): the dialogs' panels by default; insets for lists and
# fields on a panel; a selection outline over a cell; the story dialogue's paper, whose lines
# are written in black.
FRAME_STYLES = {"item_box_26": "well", "item_box_1": "well", "input_back": "well",
                "abilitys_back": "well", "select_2": "outline", "item_box_13": "paper"}

# Digit sheets: cell size and glyphs after the ten digits, in the widgets' order.
SHEETS = {
    "num": (20, 25, "+-/x%()万"),
    "num1": (20, 25, "+-/x%()万"),
    "num2": (20, 25, "+-/x%()万"),
    "num3": (20, 25, "+-/x%()万"),
    "num0": (16, 20, "l"),
}

ABILITIES = ["歌艺", "演技", "魅力", "智慧", "自信", "名气", "亲密"]
CURRENCIES = ["现金", "金币", "水晶", "魔力", "荣誉"]

# Plain language buttons: name -> label.
LANG_BUTTONS = {
    "quick_enter": "快速进入", "user_login": "账号登录", "enter": "进入游戏", "user_enter": "登录",
    "return": "返回", "bind_t": "绑定账号", "girl_t": "她", "me_t": "我", "friend_add_t": "添加好友",
    "friend_request_t": "好友请求", "edit_name_t": "改名", "switch_acct_t": "切换账号",
    "user_center_t": "用户中心", "property": "属性", "equip_1": "装备", "registration_t": "报名",
    "continue": "继续", "angel": "天使之力", "reward_t": "奖励", "top_t": "排行", "awords_t": "领奖",
    "date_t": "约会", "buy_date_t": "约会加成", "finished_t": "已完成", "unfinished_t": "未完成",
    "get_t": "领取", "task_tt_1": "任务", "equip_bg_1": "装备", "equip_bg_2": "装备",
    "prop_bg_1": "道具", "prop_bg_2": "道具", "up_t": "升级", "refinery_t": "洗练",
    "replace_t": "更换", "use_t": "使用", "buy_t": "购买", "vip_m": "开通VIP",
}
# Sizes the screens lay these out by: the start screen's entry buttons; the buttons centred by a
# 188 width; the buttons 116 wide that stand in the girl screens' title bar (from y 20 to within
# its 62 px band); the rename dialog's tabs, which stand in the 60 px above its frame.
LANG_BUTTON_SIZE = {"quick_enter": (188, 70), "user_login": (188, 70), "enter": (305, 70),
                    "bind_t": (188, 70), "friend_add_t": (188, 70), "friend_request_t": (188, 70),
                    "registration_t": (116, 54), "edit_name_t": (116, 54),
                    "switch_acct_t": (116, 54), "user_center_t": (116, 54),
                    "girl_t": (116, 56), "me_t": (116, 56),
                    # the date chooser's boost, under its close button above the cards
                    "buy_date_t": (120, 44)}

BUTTONS = {
    "close": ("×", 60, 60), "close_1": ("×", 56, 56), "close_2": ("×", 56, 56), "use": ("区域", 90, 50), "shop_g": ("金币", 140, 60),
    "shop_c": ("水晶", 140, 60), "shop_m": ("魔力", 140, 60),
}

# The confirm and cancel signs, 75 wide as the framed dialog lays its buttons out; the results
# stamp them too.
SIGNS = {"o": (75, 75), "x": (75, 75)}

# Label pictures under ui/{lang}item/: name -> (label, width, height).
LANG_ITEMS = {
    "101": ("比赛", 100, 100), "wish": ("许愿", 100, 100), "awards": ("福利", 100, 100),
    "daily_star": ("今日之星", 100, 100),
    "checkbox_all": ("全选", 110, 44), "cv": ("连胜", 60, 40),
    "user_input": ("账号", 120, 50), "pass_input": ("密码", 120, 50), "username": ("账号", 100, 40),
    "password": ("密码", 100, 40),
    "news_back_1": ("星光新闻", 560, 640), "news_back_2": ("星光新闻", 560, 640),
    "news2_item_1": ("冠军", 160, 200), "news2_item_2": ("名次", 160, 200),
    "ap_t": ("体力", 60, 30), "time_t": ("时间", 60, 30), "ht": ("小时", 60, 30),
    "reward_t": ("奖励", 60, 30), "finish_t": ("完成度", 90, 30), "assess_t": ("评价", 60, 30),
    "top_t": ("排名", 60, 30), "pop_t": ("人气", 60, 30), "sale_t": ("销量", 60, 30),
    "boxoff_t": ("票房", 60, 30),
    "ad_top": ("广告人气榜", 300, 60), "ad_t": ("广告", 60, 30), "popularity_t": ("人气", 60, 30),
    "song_top": ("歌曲销量榜", 300, 60), "song_t": ("歌曲", 60, 30), "sales_t": ("销量", 60, 30),
    "movie_top": ("电影票房榜", 300, 60), "movie_t": ("电影", 60, 30),
    "boxoffice_t": ("票房", 60, 30), "tops_t": ("名次", 60, 30), "artist_t": ("艺人", 60, 30),
    "ab_top": ("才艺排行", 300, 60), "ab_t": ("才艺", 60, 30), "ot_t": ("总分", 60, 30),
    "fy_top": ("工作总榜", 300, 60), "vs_top": ("比赛榜", 300, 60), "xx_top": ("慈善晚会榜", 300, 60),
    "cx_top": ("音乐节榜", 300, 60), "hg_top": ("红毯榜", 300, 60), "v5_top": ("时装周榜", 300, 60),
    "xy_top": ("校园行榜", 300, 60), "gg_top": ("公益榜", 300, 60), "df_top": ("代言榜", 300, 60),
    "mu_top": ("音乐榜", 300, 60), "dh_top": ("动画配音榜", 300, 60), "hy_top": ("海报榜", 300, 60),
    "lm_top": ("联名榜", 300, 60), "tt_top": ("头条榜", 300, 60),
    "s_t": ("学习", 60, 30), "equiplv_t": ("装备等级", 120, 30), "equip_t": ("装备", 60, 30),
    "item_box_2": ("", 200, 120),
}

# Whole backdrops of popups, the size of the popup: heading and panel.
BACKDROPS = {"item_back_15": ("我的好友", 550, 744), "item_back_16": ("添加好友", 550, 470),
             "item_back_17": ("好友请求", 550, 568)}

# The countdowns' bar under ui/{lang}item/: as wide as the widget, dark under its white digits.
COUNTDOWN_BACK_SIZE = (290, 50)

# The job board's tabs under ui/{lang}item/ (160 x 150): category type -> its name, drawn in the
# top part so the level and the percentage below it stay legible.
JOB_TABS = {1: "兼职", 2: "广告", 3: "唱片", 5: "电影"}
JOB_TAB_SIZE = (160, 150)

ITEMS = {
    # frames without a stated centre, and panels
    # the item cells' frames, at (8, 0) or (8, 5) of a 188 x 145 cell, as wide as its selection
    "item_box_6": ("", 168, 138), "item_box_11": ("", 168, 138), "item_box_14": ("", 168, 138),
    "item_box_15": ("", 168, 138), "item_box_16": ("", 168, 138), "item_box_17": ("", 168, 138),
    "item_box_2": ("", 200, 120), "item_box_3": ("", 314, 225),
    "item_box_9": ("", 200, 120),
    "item_box_28": ("", 200, 120),
    "item_box_29": ("", 200, 120), "item_back_9": ("", 300, 200),
    # the bag lists' star headers (525 x 53)
    "item_bar_1": ("", 525, 53), "item_bar_2": ("", 246, 14), "item_bar_3": ("", 246, 14),
    "item_line": ("", 430, 4), "item_exp_bar_2": ("", 246, 7),
    "hit_back": ("", 250, 150), "star_1": ("★", 30, 30),
    "select": ("", 188, 145), "select_1": ("✓", 30, 30),
    "n_a": ("", 40, 40), "next": ("▶", 50, 50), "refresh": ("刷新", 80, 50), "reward": ("奖", 60, 60),
    "new_info": ("新", 30, 30), "onlock": ("锁", 40, 40), "unlock": ("开", 40, 40), "qiu": ("", 30, 30),
    "exp": ("经验", 80, 30), "exp_t": ("经验", 60, 30), "cash": ("现金", 40, 40), "gold": ("金币", 40, 40),
    "ap": ("体力", 40, 40), "sound_0": ("静音", 60, 60), "sound_1": ("声音", 60, 60),
    # pictures of screens nothing opens
    "more_back": ("", 200, 120), "item1": ("", 120, 120), "item2": ("", 120, 120),
    "item3": ("", 120, 120), "item4": ("", 120, 120), "item5": ("", 120, 120),
    "notices": ("公告", 100, 100), "tops": ("排行", 100, 100), "friends": ("好友", 100, 100),
    "ills": ("图鉴", 100, 100), "raiders": ("攻略", 100, 100), "cs": ("客服", 100, 100),
    "heart_piont": ("♥", 196, 60),
}

ICONS = {"tp": ("疲劳", 40, 40), "14": ("经验", 40, 40), "t_1": ("时", 40, 40), "news": ("闻", 40, 40)}

SCENE_WORDS = {
    "cj20": "我的公寓", "cj80": "后台休息室", "cj21": "摄影棚", "cj22": "繁华街道", "cj23": "舞台",
    "cj24": "教室", "cj25": "公园", "cj26": "录音棚", "cj27": "综艺演播厅", "cj28": "咖啡店",
}

SOUNDS = ["jiasuo", "lianhua", "gundong", "renwu", "jinbi", "chenggong", "shibai", "xingyun"]


# The leaderboards' backgrounds and line bar, by the sizes the popups lay them out at.
LEADERBOARD_PANELS = {"item_back_18": (550, 750), "item_back_19": (550, 823)}
LEADERBOARD_LINES = {"item_bar_4": (439, 55)}


def collect_leaderboards(want):
    for name, size in sorted(LEADERBOARD_PANELS.items()):
        want.add("ui/item/%s.png" % name, "board", "", size=size)
    for name, size in sorted(LEADERBOARD_LINES.items()):
        want.add("ui/item/%s.png" % name, "boardline", "", size=size)


def collect_fixed(want):
    collect_leaderboards(want)
    collect_shop(want)
    want.add("ui/logo.png", "logo", "Nduo", size=(400, 200))
    want.add("ui/%slogin_back.jpg" % L, "scene", "星光之路", title=True)
    want.add("ui/%slogo.png" % L, "title", "星光之路", size=(768, 260))
    want.add("ui/%sitem/server.png" % L, "button", "选择服务器", size=(407, 70))
    want.add("ui/loading.dbs", "loading", "")
    want.add("ui/save.png", "button", "保存", size=(188, 70))
    want.add("ui/01_20.png", "panel", "", size=(200, 200))
    for name, label in sorted(LANG_BUTTONS.items()):
        want.add("ui/%sbutton/%s.png" % (L, name), "button", label,
                 size=LANG_BUTTON_SIZE.get(name, (160, 70)))
    for name, (label, w, h) in sorted(BUTTONS.items()):
        want.add("ui/button/%s.png" % name, "button", label, size=(w, h))
    for name, size in sorted(SIGNS.items()):
        want.add("ui/button/%s.png" % name, "sign", name, size=size)
    for i, label in enumerate(CURRENCIES, 1):
        want.add("ui/icon/c_%d.png" % i, "chip", label, size=(40, 40))
    for i, label in enumerate(["体力", "竞技", "掠夺"], 1):
        want.add("ui/icon/ap_%d.png" % i, "chip", label, size=(40, 40))
    for i, label in enumerate(ABILITIES, 1):
        want.add("ui/icon/a_%d.png" % i, "chip", label, size=(40, 40))
        want.add("ui/%sitem/a_t_%d.png" % (L, i), "label", label, size=(80, 30))
        want.add("ui/%sitem/study_back_%d.png" % (L, i), "course", label + "课程", size=(158, 186))
    for name, (label, w, h) in sorted(ICONS.items()):
        want.add("ui/icon/%s.png" % name, "chip", label, size=(w, h))
    for name, rect in sorted(FRAMES.items()):
        want.add("ui/item/%s.png" % name, "frame", "", rect=rect, style=FRAME_STYLES.get(name, "panel"))
    want.add("ui/item/select_4.png", "arrow", "", size=(60, 45))
    # An ability row's own backdrop: dark enough for the row's blue-grey level.
    want.add("ui/item/ability_back.png", "frame", "", rect=(12, 12, 170, 30), style="panel")
    for name, (heading, w, h) in sorted(BACKDROPS.items()):
        want.add("ui/%sitem/%s.png" % (L, name), "backdrop", heading, size=(w, h))
    for name, (w, h, symbols) in sorted(SHEETS.items()):
        want.add("ui/item/%s.png" % name, "digits", name, cell=(w, h), symbols=symbols)
    for name, (label, w, h) in sorted(ITEMS.items()):
        want.add("ui/item/%s.png" % name, "panel", label, size=(w, h))
    for name, (label, w, h) in sorted(LANG_ITEMS.items()):
        want.add("ui/%sitem/%s.png" % (L, name), "label" if h <= 60 else "panel", label, size=(w, h))
    collect_job_tabs(want)
    collect_countdown_back(want)
    want.add("ui/scene/cj20.jpg", "scene", "cj20")
    want.add("ui/scene/cj80.jpg", "scene", "cj80")
    for name in SOUNDS:
        want.add("media/%s.mp3" % name, "sound", name)
    want.add("media/bgm/bgm1.mp3", "music", "bgm1")
    want.add("media/bgm/bgm2.mp3", "music", "bgm2")


# The cash counter's packs, by id: (gold paid, cash gained). The test server sells them at these
# figures (tools/testserver/shop.py), and each pack's row picture prints them.
CASH_PACKS = {1: (10, 1000), 2: (50, 5500), 3: (100, 12000), 4: (200, 25000), 5: (500, 65000),
              6: (1000, 140000)}
# A pack row as the cash packs popup lays it out, and that popup's backdrop.
PACK_ROW_SIZE = (521, 86)
PACKS_BACKDROP = ("现金兑换", 550, 738)


def collect_shop(want):
    for pack, (gold, cash) in sorted(CASH_PACKS.items()):
        want.add("ui/%sitem/buy_%d.png" % (L, pack), "button", "%d金币 换 %d现金" % (gold, cash),
                 size=PACK_ROW_SIZE)
    heading, w, h = PACKS_BACKDROP
    want.add("ui/item/item_back_14.png", "backdrop", heading, size=(w, h))


def collect_countdown_back(want):
    want.add("ui/%sitem/time_back.png" % L, "countdown", "", size=COUNTDOWN_BACK_SIZE)


def collect_job_tabs(want):
    for job_type, label in sorted(JOB_TABS.items()):
        want.add("ui/%sitem/work_%d.png" % (L, job_type), "tab", label, size=JOB_TAB_SIZE)
