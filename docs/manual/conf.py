# Sphinx configuration of the user manual (Russian). Built by the CMake
# target `manual` into HTML; the pictures are made by the program itself
# (tools/manual_pictures) into pictures/ beside these sources in the build tree.
project = "Конфигуратор ДК «Зенод»"
author = "Зенод"
copyright = "Зенод"
language = "ru"
master_doc = "index"
exclude_patterns = []
html_theme = "alabaster"
html_title = "Конфигуратор ДК «Зенод»: руководство"
html_show_sourcelink = False
html_copy_source = False
html_last_updated_fmt = None
# The theme's "Powered by" line has no translation: it is left out.
html_theme_options = {"page_width": "1100px", "sidebar_width": "260px", "show_powered_by": False}

# Message examples wrap instead of scrolling sideways (_static/manual.css).
html_static_path = ["_static"]
html_css_files = ["manual.css"]
# Sphinx's own texts in Russian: its catalog for Russian leaves the search
# page's hint and result line in English; locale/ holds the hint, and
# _static/search_ru.js the result line (which Sphinx 5 looks up with the
# count already in it).
locale_dirs = ["locale"]
html_js_files = ["search_ru.js"]
