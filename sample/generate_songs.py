#!/usr/bin/env python3
"""Writes songs.tsv of the sample station: invented artists, titles and albums, the same every run.

    python3 generate_songs.py > songs.tsv
"""
import random

rng = random.Random(1973)

FIRST = ["ANNA", "BRET", "CARA", "DARIO", "EDIE", "FINN", "GALE", "HOLLIS", "IRINA", "JONAS", "KESTER", "LILA",
         "MARLO", "NESSA", "ORRIN", "PIA", "QUINN", "ROSALIE", "SILAS", "TAMSIN", "ULLA", "VANCE", "WREN", "YARA",
         "ZEKE", "ABEL", "BIRDIE", "COLM", "DELPHINE", "EZRA", "FAYE", "GIDEON", "HESTER", "IVO", "JUNO", "KIT",
         "LORCAN", "MAEVE", "NILS", "OONA", "PERRIN", "REMY", "SABLE", "TOBIAS", "VESNA", "WILLA"]
LAST = ["ASHGROVE", "BELLWEATHER", "CORRIGAN", "DUNMORE", "ELLSWORTH", "FARRAGUT", "GALLOWAY", "HARTIGAN",
        "INGRAM", "JESSUP", "KILBRIDE", "LANGSTAFF", "MERRIWEATHER", "NORCROSS", "OAKHURST", "PELLETIER",
        "QUARRY", "RADCLIFFE", "STANHOPE", "TREMAINE", "UPWOOD", "VALLANCE", "WHITLOCK", "YARDLEY", "ZELLNER",
        "AMBROSE", "BLACKTHORN", "CALDERWOOD", "DRISCOLL", "EVERHART", "FENWICK", "GRISWALD", "HALLORAN",
        "IVERSON", "JARDINE", "KELLAWAY", "LOCKWOOD", "MARCHETTI", "NETTLES", "ORMSBY"]
BAND_ADJ = ["VELVET", "COPPER", "PAPER", "MIDNIGHT", "SILVER", "NEON", "HOLLOW", "AMBER", "STATIC", "WANDERING",
            "QUIET", "ELECTRIC", "CRIMSON", "GOLDEN", "RESTLESS", "DISTANT", "FROZEN", "LUCKY", "SUNDAY", "WILD"]
BAND_NOUN = ["LANTERNS", "HARBORS", "ENGINES", "SPARROWS", "ORCHARDS", "SATELLITES", "RIVALS", "MIRRORS",
             "COMETS", "TIDES", "VOYAGERS", "ARCADES", "CIRCUITS", "KITES", "PILOTS", "FOXES", "BEACONS",
             "DRIFTERS", "PARADES", "SIGNALS"]
T_START = ["", "", "", "THE ", "A ", "ALL ", "ONLY ", "NO ", "MY ", "YOUR ", "ONE MORE ", "SOMEWHERE ", "EVERY "]
T_ADJ = ["LONG", "BLUE", "BROKEN", "GOLDEN", "SECRET", "SUMMER", "OPEN", "LAST", "SLOW", "BRIGHT", "SILENT",
         "LONELY", "WILD", "HOLLOW", "SWEET", "DISTANT", "HEAVY", "RED", "LATE", "CRAZY", "FADING", "ENDLESS"]
T_NOUN = ["ROAD", "HEART", "SKY", "RIVER", "NIGHT", "FIRE", "LETTER", "CITY", "MORNING", "RAIN", "DANCE",
          "HIGHWAY", "PROMISE", "WINDOW", "SUMMER", "STATION", "SHADOW", "OCEAN", "SIGNAL", "GARDEN", "DREAM",
          "THUNDER", "SECRET", "HOMETOWN", "SATELLITE", "SWEETHEART"]
T_TAIL = ["", "", "", "", " TONIGHT", " AGAIN", " FOREVER", " SONG", " BLUES", " BABY", " CALLING", " AWAY",
          " IN THE DARK", " ON FIRE", " OF MINE", " GOODBYE"]
A_WORD = ["STORIES", "POSTCARDS", "MACHINES", "SEASONS", "ANTHEMS", "ECHOES", "WEATHER", "SOUVENIRS",
          "CONFESSIONS", "LIGHTS", "COASTLINES", "HORIZONS", "NOTEBOOKS", "MAPS", "SIGNALS", "KEEPSAKES"]

# category: (count, levels with their weights, year span that sets the mood of the titles)
CATEGORIES = [
    ("A", 36, [1, 1, 1, 2]),   # power currents
    ("B", 48, [1, 1, 2, 2]),   # secondary currents
    ("C", 60, [1, 2, 2]),      # recurrents
    ("D", 84, [1, 1, 2]),      # power gold
    ("E", 110, [1, 2, 3]),     # gold
    ("F", 72, [1, 2, 3, 3]),   # deep gold
    ("G", 24, [1, 2]),         # seasonal and theme songs
    ("H", 18, [1]),            # new arrivals
]
ROLES = ["", "", "", "", "", "", "LV", "CV", "DU", "IN", "HT", "HT"]
NOTES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]


def solo_name():
    return f"{rng.choice(FIRST)} {rng.choice(LAST)}"


def band_name():
    name = f"{rng.choice(BAND_ADJ)} {rng.choice(BAND_NOUN)}"
    return ("THE " + name) if rng.random() < 0.5 else name


def make_artists(count):
    names, kinds = [], {}
    while len(names) < count:
        band = rng.random() < 0.4
        name = band_name() if band else solo_name()
        if name not in kinds and len(name) <= 24:
            names.append(name)
            # artist groups: A female solo, B male solo, C bands
            kinds[name] = "C" if band else rng.choice("AB")
    return names, kinds


def make_title(used):
    while True:
        title = rng.choice(T_START) + rng.choice(T_ADJ) + " " + rng.choice(T_NOUN) + rng.choice(T_TAIL)
        if len(title) <= 24 and title not in used:
            used.add(title)
            return title


def key_text(minor):
    return rng.choice(NOTES) + ("m" if minor else "")


def main():
    artists, group = make_artists(190)
    albums = {}            # artist -> list of (album name, code)
    next_album = [100]
    used_titles = set()
    used_album_names = set()

    def album_of(artist):
        have = albums.setdefault(artist, [])
        if not have or (len(have) < 3 and rng.random() < 0.3):
            while True:
                name = "THE " + rng.choice(A_WORD) if rng.random() < 0.3 else \
                    f"{rng.choice(T_ADJ)} {rng.choice(A_WORD)}"
                if name not in used_album_names:
                    used_album_names.add(name)
                    break
            next_album[0] += 1
            have.append([name, f"K{next_album[0]}", 0])
        return rng.choice(have)

    header = ["cart", "title", "artist", "artist2", "album", "label", "cat", "level", "packet", "length",
              "tempo", "timbre", "mood", "key_in", "key_out", "sounds", "role", "type", "opener", "hold",
              "appeal", "group", "themes"]
    print("# The sample station's songs, written by generate_songs.py.")
    print("\t".join(header))
    cart = 100
    themes = ["SUMMER", "RAIN", "LOVE", "ROADTRIP", "WINTER", "DANCE", "NIGHT", "CITY"]
    for letter, count, levels in CATEGORIES:
        packet_next = 1
        cart = (cart // 100 + 1) * 100 if cart % 100 else cart
        for i in range(count):
            cart += 1
            artist = rng.choice(artists)
            artist2 = ""
            if rng.random() < 0.06:
                artist2 = rng.choice([a for a in artists if a != artist])
            level = rng.choice(levels)
            album = album_of(artist)
            album[2] += 1
            label = f"{album[1]}-{album[2]:02d}"
            opening, closing = rng.choice("SMF"), rng.choice("SMF")
            if letter in "AB":
                opening, closing = rng.choice("MFF"), rng.choice("MFF")
            seconds = rng.randint(170, 290)
            if letter in "EF" and rng.random() < 0.2:
                seconds += rng.randint(30, 90)
            mood = rng.randint(2, 5) if letter in "ABH" else rng.randint(1, 5)
            song_type = {"S": 4, "M": 2, "F": 1}[opening] if rng.random() < 0.8 else 3
            minor = rng.random() < 0.3
            sounds = "".join(sorted(set(rng.choice(["A", "E", "E", "S", "H", "F", "D", "K"])
                                        for _ in range(rng.randint(1, 3)))))
            role = rng.choice(ROLES)
            opener = "X" if rng.random() < (0.4 if letter in "ABH" else 0.12) else ""  # a cold open
            hold = ""
            if song_type == 4 and letter in "DEF" and rng.random() < 0.5:
                hold = "wk:6-9"               # no ballads in morning drive
            elif mood == 5 and rng.random() < 0.5:
                hold = "all:0-4"              # nothing loud overnight
            elif letter == "G":
                hold = "wk:6-9"            # seasonal songs stay out of morning drive
            appeal = " ".join(f"{rng.randint(3, 9)}{rng.randint(3, 9)}" for _ in range(6))
            song_themes = []
            if letter == "G" or rng.random() < 0.15:
                song_themes = sorted(set(rng.choice(themes) for _ in range(rng.randint(1, 2))))
            packet = ""
            # packets: alternate versions and sets of the same artist share one place in the rotation
            if letter in "DE" and i % 17 == 3:
                packet = str(packet_next)
            if letter == "A" and i in (5, 6):
                packet, level = "36", 1       # an overflow packet of the first category
            row = [str(cart), make_title(used_titles), artist, artist2, album[0], label, letter, str(level),
                   packet, f"{seconds // 60}:{seconds % 60:02d}", opening + closing,
                   f"{rng.randint(1, 5)}{rng.randint(1, 5)}", str(mood), key_text(minor),
                   key_text(minor if rng.random() < 0.8 else not minor), sounds, role, str(song_type), opener,
                   hold, appeal, group[artist], ",".join(song_themes)]
            print("\t".join(row))
            if packet and packet != "36":
                # the packet's second song: another version by the same artist, at the same level
                cart += 1
                seconds2 = seconds + rng.randint(-20, 40)
                row2 = list(row)
                row2[0] = str(cart)
                row2[1] = (row[1][:19] + " LIVE") if len(row[1]) > 19 else row[1] + " LIVE"
                album[2] += 1
                row2[5] = f"{album[1]}-{album[2]:02d}"
                row2[9] = f"{seconds2 // 60}:{seconds2 % 60:02d}"
                row2[16] = "LV"
                print("\t".join(row2))
                packet_next += 1


if __name__ == "__main__":
    main()
