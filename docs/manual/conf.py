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
html_theme_options = {"page_width": "1100px", "sidebar_width": "260px"}
