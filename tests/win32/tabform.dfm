object TabForm: TTabForm
  Width = 200
  Height = 150
  Caption = 'Tabs'
  Position = poDesktopCenter
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = '...'
  end
  object First: TButton
    Left = 8
    Top = 30
    Width = 80
    Height = 25
    Caption = 'made first'
    TabOrder = 1
  end
  object Second: TButton
    Left = 8
    Top = 60
    Width = 80
    Height = 25
    Caption = 'made second'
    TabOrder = 0
  end
  object Third: TButton
    Left = 8
    Top = 90
    Width = 80
    Height = 25
    Caption = 'made third'
    TabOrder = 2
  end
end
